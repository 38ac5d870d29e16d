#include "picture_widget.h"

#include "changed_area.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <utility>

namespace gelmor {

namespace {

// Button and shift states as small bit sets: left 1, right 2, middle 4;
// shift 1, control 2, alt 4.
std::int16_t ButtonState(Qt::MouseButtons buttons)
{
    std::int16_t state = 0;
    if (buttons & Qt::LeftButton)
        state |= 1;
    if (buttons & Qt::RightButton)
        state |= 2;
    if (buttons & Qt::MiddleButton)
        state |= 4;
    return state;
}

std::int16_t ShiftState(Qt::KeyboardModifiers modifiers)
{
    std::int16_t state = 0;
    if (modifiers & Qt::ShiftModifier)
        state |= 1;
    if (modifiers & Qt::ControlModifier)
        state |= 2;
    if (modifiers & Qt::AltModifier)
        state |= 4;
    return state;
}

constexpr std::int16_t kEscape = 27;

bool IsWholeFactor(qreal ratio)
{
    return ratio == std::floor(ratio);
}

// Every device pixel that a rectangle of logical pixels covers, even in part.
QRect ToDevicePixels(const QRect& logical, qreal ratio)
{
    return QRectF(logical.x() * ratio, logical.y() * ratio, logical.width() * ratio, logical.height() * ratio)
        .toAlignedRect();
}

QRegion ToDevicePixels(const QRegion& logical, qreal ratio)
{
    if (ratio == 1.0)
        return logical;
    QRegion device;
    for (const QRect& rect : logical)
        device += ToDevicePixels(rect, ratio);
    return device;
}

} // namespace

PictureWidget::PictureWidget(QSize pixelSize, UserScale scale, QWidget* parent)
    : QWidget(parent), scale_(scale), pixelSize_(pixelSize)
{
    setFixedSize(pixelSize);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Every pixel is painted here, either the picture or the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // On X the frames go from their memory file to the screen with no copy
    // on this side, which a Qt back buffer would add at every change; on a
    // scaled screen (a desktop at 200 %, say) the X server enlarges them too.
    screenOutput_ = XPictureOutput::ForApplication();
    if (screenOutput_) {
        setAttribute(Qt::WA_NativeWindow);
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_NoSystemBackground);
    }

    repaintTimer_.setSingleShot(true);
    repaintTimer_.setTimerType(Qt::PreciseTimer);
    connect(&repaintTimer_, &QTimer::timeout, this, &PictureWidget::repaintChangedArea);
}

// Called at every tick, up to a thousand times a second: it keeps the
// reference, and paints at once only when the last paint of a picture is at
// least a display refresh ago.
void PictureWidget::showPicture(const PictureRef& picture)
{
    picture_ = picture;
    if (repaintTimer_.isActive())
        return;  // a repaint is already on its way and will show the latest picture
    if (onScreenKnown_ && picture_ == onScreen_)
        return;
    scheduleRepaint();
}

int PictureWidget::refreshPeriodMs() const
{
    const QScreen* display = screen();
    const double rate = display ? display->refreshRate() : 60.0;
    return static_cast<int>(std::ceil(1000.0 / (rate > 1.0 ? rate : 60.0)));
}

void PictureWidget::scheduleRepaint()
{
    const int period = refreshPeriodMs();
    const qint64 elapsed = sinceLastPicturePaint_.isValid() ? sinceLastPicturePaint_.elapsed() : period;
    if (elapsed >= period)
        repaintChangedArea();  // no round through the event loop: the paint is due now
    else
        repaintTimer_.start(static_cast<int>(period - elapsed));
}

void PictureWidget::repaintChangedArea()
{
    const QRegion changed = areaToRepaint();
    // Painted at once, so that no tick can change the picture between this
    // choice of area and the paint.
    if (!changed.isEmpty())
        repaint(changed);
}

QRegion PictureWidget::changedSinceShown(const PictureRef& picture)
{
    if (picture == onScreen_)
        return {};
    if (!picture || !onScreen_)
        return visibleRegion();
    for (const KnownChange& known : knownChanges_)
        if (SameOwner(known.from, onScreen_) && SameOwner(known.to, picture))
            return known.area;
    // A bound on what a long run of arbitrary steps could collect.
    constexpr std::size_t kMostKnownChanges = 1024;
    if (knownChanges_.size() >= kMostKnownChanges)
        knownChanges_.clear();
    knownChanges_.push_back({onScreen_, picture, ChangedArea(onScreen_.get(), picture.get(), rect())});
    return knownChanges_.back().area;
}

QRegion PictureWidget::areaToRepaint()
{
    const QRegion changed = onScreenKnown_ ? changedSinceShown(picture_) : visibleRegion();
    if (!IsWholeFactor(devicePixelRatioF())) {
        // A smoothly scaled pixel blends its neighbours: the pixels around a
        // change change too, and a band that left them out would show a
        // seam of the old picture at its edges.
        QRegion grown;
        for (const QRect& rect : changed)
            grown += rect.adjusted(-1, -1, 1, 1);
        return grown & rect();
    }
    return changed;
}

QPaintEngine* PictureWidget::paintEngine() const
{
    return screenOutput_ ? nullptr : QWidget::paintEngine();
}

void PictureWidget::stopPaintingOnScreen()
{
    screenOutput_.reset();
    setAttribute(Qt::WA_PaintOnScreen, false);
    setAttribute(Qt::WA_NoSystemBackground, false);
    onScreenKnown_ = false;
    update();
}

bool PictureWidget::event(QEvent* event)
{
    // The area's own window (made for painting straight to the screen) keeps
    // its size in device pixels when the window moves to a screen of another
    // scale; it must take the area's size there, or the part of the area
    // beyond it is never brought up to date on screen.
    if (event->type() == QEvent::ScreenChangeInternal && internalWinId())
        QMetaObject::invokeMethod(
            this, [this] { windowHandle()->resize(size()); }, Qt::QueuedConnection);
    return QWidget::event(event);
}

void PictureWidget::paintEvent(QPaintEvent* event)
{
    // Picture1 reaches below the window; only what can be seen is ever painted.
    const QRegion needed = areaToRepaint() & visibleRegion();
    if (picture_ && picture_->pixels)
        sinceLastPicturePaint_.start();
    if (screenOutput_) {
        const qreal ratio = devicePixelRatioF();
        if (!screenOutput_->paint(static_cast<std::uint32_t>(winId()), picture_.get(),
                                  ToDevicePixels(event->region(), ratio), palette().window().color().rgb(), ratio)) {
            // The window's pixels are not laid out as the pictures' are, or
            // the server cannot enlarge them: Qt paints them from now on.
            QMetaObject::invokeMethod(this, &PictureWidget::stopPaintingOnScreen, Qt::QueuedConnection);
            return;
        }
    } else {
        paintWithQt(event);
    }

    if (needed.subtracted(event->region()).isEmpty()) {
        onScreen_ = picture_;
        onScreenKnown_ = true;
    } else {
        // Part of the change is still to paint, and the screen a mix of two
        // pictures: the next repaint covers the whole area.
        onScreenKnown_ = false;
        if (!repaintTimer_.isActive())
            repaintTimer_.start(0);
    }
}

void PictureWidget::paintWithQt(QPaintEvent* event)
{
    // The picture's own pixels, wrapped, not copied: 0xFFRRGGBB is Qt's RGB32.
    QImage image;
    if (picture_ && picture_->pixels)
        image = QImage(reinterpret_cast<const uchar*>(picture_->pixels.get()), picture_->width,
                       picture_->height, picture_->width * 4, QImage::Format_RGB32);
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    if (ratio != 1.0) {
        paintScaled(painter, image, event->region(), ratio);
        return;
    }
    const QRegion background = image.isNull() ? event->region()
                                              : event->region().subtracted(QRegion(image.rect()));
    for (const QRect& rect : background)
        painter.fillRect(rect, palette().window());
    // At its own size, never scaled; one rectangle at a time, each a straight
    // copy of rows (a clip of many rectangles would blend span by span).
    if (!image.isNull())
        for (const QRect& rect : event->region() & image.rect()) {
            painter.setClipRect(rect);
            painter.drawImage(rect.topLeft(), image, rect);
        }
}

// On a scaled screen the picture covers the same part of the area as at
// 100 %. The painting is done in device pixels, so that every device pixel of
// a logical one that is only partly covered is painted too, and each band is
// drawn from the whole picture, so that bands repainted at different times
// meet without a seam.
void PictureWidget::paintScaled(QPainter& painter, const QImage& image, const QRegion& region, qreal ratio)
{
    painter.scale(1 / ratio, 1 / ratio);
    const QRect shownPicture =
        image.isNull() ? QRect() : QRect(0, 0, qRound(image.width() * ratio), qRound(image.height() * ratio));
    // Whole factors repeat every pixel exactly; other factors blend them, as
    // a sampled picture at 150 % would otherwise show uneven rows.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !IsWholeFactor(ratio));
    for (const QRect& logical : region) {
        const QRect device = ToDevicePixels(logical, ratio);
        for (const QRect& part : QRegion(device).subtracted(shownPicture))
            painter.fillRect(part, palette().window());
        const QRect pictureArea = device & shownPicture;
        if (pictureArea.isEmpty())
            continue;
        // The whole picture, clipped, rather than the part of it: a part's
        // edge pixels would blend with nothing beyond them.
        painter.setClipRect(pictureArea);
        painter.drawImage(QRectF(shownPicture), image);
    }
}

QPair<float, float> PictureWidget::toUserScale(QPointF pixel) const
{
    const double x = scale_.left + pixel.x() * scale_.width / pixelSize_.width();
    const double y = scale_.top + pixel.y() * scale_.height / pixelSize_.height();
    return {static_cast<float>(x), static_cast<float>(y)};
}

void PictureWidget::mouseMoveEvent(QMouseEvent* event)
{
    const auto [x, y] = toUserScale(event->position());
    emit pointerMoved(ButtonState(event->buttons()), ShiftState(event->modifiers()), x, y);
}

void PictureWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        leftPressed_ = true;
}

void PictureWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const bool wasPressed = std::exchange(leftPressed_, false);
    // The release that follows a double-click belongs to it; it is no click.
    if (std::exchange(releaseEndsDoubleClick_, false))
        return;
    // Picture1 reaches below the window; only a release over what is seen counts.
    const QPoint inWindow = mapTo(window(), event->position().toPoint());
    if (wasPressed && rect().contains(event->position().toPoint()) && window()->rect().contains(inWindow))
        emit clicked();
}

void PictureWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    leftPressed_ = false;
    releaseEndsDoubleClick_ = true;
    emit doubleClicked();
}

void PictureWidget::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    if (text.isEmpty()) {
        // Some platforms give Esc no text; it is still the character 27.
        if (event->key() == Qt::Key_Escape)
            emit keyPressed(kEscape);
        return;
    }
    // One handler call per UTF-16 code unit: every character code a key
    // press produces.
    for (const QChar unit : text)
        emit keyPressed(static_cast<std::int16_t>(unit.unicode()));
}

bool PictureWidget::focusNextPrevChild(bool)
{
    return false;
}

} // namespace gelmor
