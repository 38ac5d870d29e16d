#pragma once

#include "picture.h"
#include "x_picture_output.h"

#include <QElapsedTimer>
#include <QImage>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class QPainter;

namespace gelmor {

// The picture area's own coordinate scale: pointer positions are reported in
// these units, the left/top edge at (left, top), the right/bottom edge at
// (left + width, top + height).
struct UserScale {
    double left = 0, top = 0, width = 0, height = 0;
};

// Picture1: shows one picture at its own pixel size at the top-left corner
// (scaled with the window on a scaled screen), the plain background
// elsewhere, and reports its input in the terms the window's handlers use.
class PictureWidget : public QWidget {
    Q_OBJECT
public:
    PictureWidget(QSize pixelSize, UserScale scale, QWidget* parent = nullptr);

    // Shows `picture` (nothing for an empty reference) at the next repaint.
    void showPicture(const PictureRef& picture);
    const PictureRef& shownPicture() const { return picture_; }

    // The position `pixel` (relative to the area) in the user scale, each
    // coordinate computed in double and rounded once to float.
    QPair<float, float> toUserScale(QPointF pixel) const;

    // Painting on an X server goes straight to the area's own window, with
    // no back buffer (see XPictureOutput); elsewhere Qt paints it as usual.
    QPaintEngine* paintEngine() const override;

signals:
    void clicked();
    void doubleClicked();
    void keyPressed(std::int16_t keyAscii);
    void pointerMoved(std::int16_t button, std::int16_t shift, float x, float y);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Tab and Backtab are characters for the key handler, not focus moves.
    bool focusNextPrevChild(bool next) override;

private:
    void paintWithQt(QPaintEvent* event);
    void paintScaled(QPainter& painter, const QImage& image, const QRegion& region, qreal ratio);
    QRegion areaToRepaint();
    void stopPaintingOnScreen();
    void scheduleRepaint();
    void repaintChangedArea();
    QRegion changedSinceShown(const PictureRef& picture);
    int refreshPeriodMs() const;

    UserScale scale_;
    QSize pixelSize_;
    PictureRef picture_;
    std::unique_ptr<XPictureOutput> screenOutput_;

    // What the area shows everywhere, as far as the paints so far tell: a
    // change of picture repaints only where the new one differs from it. A
    // paint that covered part of a change leaves it unknown, and the next
    // repaint then covers the whole area.
    PictureRef onScreen_;
    bool onScreenKnown_ = false;

    // Where one picture differs from another, worked out once per pair: the
    // cycle goes through the same few pairs over and over. The weak references
    // tell a pair apart from a later one at the same addresses.
    struct KnownChange {
        std::weak_ptr<const Picture> from, to;
        QRegion area;
    };
    std::vector<KnownChange> knownChanges_;

    // At most one repaint of a picture per display refresh, however often the
    // picture changes: a change that comes sooner only arms this timer towards
    // the next refresh. The paint of the empty area before the first picture
    // does not count, so the first frame goes on screen at once.
    QTimer repaintTimer_;
    QElapsedTimer sinceLastPicturePaint_;

    bool leftPressed_ = false;          // a left press on the area awaits its release
    bool releaseEndsDoubleClick_ = false;
};

} // namespace gelmor
