#include "main_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

namespace gelmor {

MainWindow::MainWindow(const QString& title, QSize clientSize)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(title);
    setFixedSize(clientSize);  // minimum == maximum: the frame cannot resize it
}

void MainWindow::showAndActivate()
{
    if (const QScreen* display = QGuiApplication::primaryScreen()) {
        const QRect available = display->availableGeometry();
        move(available.center() - rect().center());
    }
    show();
    activateWindow();
    // A window that moves to a screen of another scale keeps its size in
    // device pixels, which leaves it too small or too large in the desktop's
    // own pixels there: it takes its client area's size again. Queued, so
    // that it comes after the move's own change of size.
    connect(windowHandle(), &QWindow::screenChanged, this, [this] { resize(minimumSize()); },
            Qt::QueuedConnection);
}

bool MainWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && isVisible() && !activatedOnce_) {
        activatedOnce_ = true;
        emit firstActivated();
    }
    return QWidget::event(event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    emit closedByUser();
}

} // namespace gelmor
