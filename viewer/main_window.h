#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

namespace gelmor {

// The top-level window: a fixed client area, a title bar without minimise or
// maximise box, opening with its frame centred on the screen's available area
// (the screen less any panels).
class MainWindow : public QWidget {
    Q_OBJECT
public:
    MainWindow(const QString& title, QSize clientSize);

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

private:
    // Some window managers (fluxbox among them) tell what frame they draw
    // only once they have taken the window on, so it was first placed by its
    // client area alone. Once the frame is known, the window is moved so that
    // the whole of it is centred.
    void recentreOnceTheFrameIsKnown();

    bool activatedOnce_ = false;
    QTimer framePoll_;
    int framePollsLeft_ = 0;
};

} // namespace gelmor
