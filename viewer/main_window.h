#pragma once

#include <QString>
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
    bool activatedOnce_ = false;
};

} // namespace gelmor
