#pragma once

#include <QMargins>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace gelmor {

class WindowManagerWatch;

// The top-level window: a fixed client area, a title bar without minimise or
// maximise box, opening with its frame centred on the screen's available area
// (the screen less any panels).
class MainWindow : public QWidget {
    Q_OBJECT
public:
    MainWindow(const QString& title, QSize clientSize);
    ~MainWindow() override;

    // Shows the window centred, frame included, and asks for it to become
    // active. A bare X server without a window manager never activates a
    // window that is only shown, so the request is explicit.
    void showAndActivate();

signals:
    // The window became active for the first time after it was shown; later
    // activations (focus coming back from another program) are not reported.
    void firstActivated();
    // The window was closed by its frame's close box.
    void closedByUser();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // Where the client area goes, in device pixels, for the whole window,
    // with a frame of `deviceFrame` around it, to sit as placed.
    QPoint placedClientTopLeft(const QMargins& deviceFrame) const;
    // Some window managers (fluxbox among them) tell what frame they draw
    // only once they have taken the window on, and one started just after
    // the program takes on the window, and sets its work area, only after the
    // window is shown. For a short while after it is shown the window is
    // placed again when they become known or change; once the person at the
    // screen has moved it, a new work area leaves it where it is.
    void placeAgain();
    void followFrame();
    void followWorkArea();
    // A window manager starting at the same moment as the program can drop
    // the request to show the window (openbox does, now and then): while it
    // is starting, the request is made again until one takes the window on.
    void showAgainIfLost();
    void stopPlacing();

    bool activatedOnce_ = false;
    std::unique_ptr<WindowManagerWatch> watch_;
    QTimer placingTime_;
    QTimer lostWindowCheck_;
    QPoint target_;                // where the client area was last asked to go, in device pixels
    bool targetPending_ = false;   // and it is not there yet
    bool movedElsewhere_ = false;  // it has been moved since, by someone else
};

} // namespace gelmor
