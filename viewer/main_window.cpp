#include "main_window.h"

#include "frame_extents.h"

#include <QCloseEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>

namespace gelmor {

namespace {

// How often, and for how long, a window manager that told nothing of its
// frame before the window was shown is asked again once it has taken it on.
constexpr std::chrono::milliseconds kFramePollInterval{10};
constexpr int kFramePolls = 200;

// Where the client area goes for the whole window, frame included, to be
// centred on `available`. A window larger than the area keeps its frame's
// top-left corner inside it instead, so that the title bar and its close box
// stay in reach. On a scaled screen the frame's widths in logical pixels need
// not be whole: the client's corner is the whole pixel nearest the centred
// place, but never one that would push the frame out at the top or left.
QPoint ClientTopLeft(const QRect& available, QSize client, const QMarginsF& frame)
{
    const qreal frameWidth = client.width() + frame.left() + frame.right();
    const qreal frameHeight = client.height() + frame.top() + frame.bottom();
    const qreal frameLeft = available.left() + std::max(0.0, (available.width() - frameWidth) / 2);
    const qreal frameTop = available.top() + std::max(0.0, (available.height() - frameHeight) / 2);
    return {static_cast<int>(std::max(std::round(frameLeft + frame.left()), std::ceil(available.left() + frame.left()))),
            static_cast<int>(std::max(std::round(frameTop + frame.top()), std::ceil(available.top() + frame.top())))};
}

// ClientTopLeft on `display`'s available area, for a frame told in the
// server's (device) pixels.
QPoint CentredClientTopLeft(const QScreen& display, QSize client, const QMargins& deviceFrame)
{
    return ClientTopLeft(display.availableGeometry(), client, QMarginsF(deviceFrame) / display.devicePixelRatio());
}

} // namespace

MainWindow::MainWindow(const QString& title, QSize clientSize)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(title);
    setFixedSize(clientSize);  // minimum == maximum: the frame cannot resize it
    connect(&framePoll_, &QTimer::timeout, this, &MainWindow::recentreOnceTheFrameIsKnown);
}

void MainWindow::showAndActivate()
{
    // A window manager tells the widths of its frame only for a window that
    // exists, so the native window is made, still hidden, first.
    const auto nativeWindow = static_cast<std::uint32_t>(winId());
    if (const QScreen* display = screen()) {
        // Without a window manager there is no frame.
        const FrameBeforeMapping forecast = FrameExtentsBeforeMapping(nativeWindow);
        if (!forecast.extents && forecast.windowManagerRuns)
            framePollsLeft_ = kFramePolls;
        // Moved once the native window exists, the window is placed by its
        // client area: the window manager is asked to keep the client area
        // where it is put and to build the frame around it.
        move(CentredClientTopLeft(*display, size(), forecast.extents.value_or(QMargins())));
    }
    show();
    activateWindow();
    if (framePollsLeft_ > 0)
        framePoll_.start(kFramePollInterval);
    // A window that moves to a screen of another scale keeps its size in
    // device pixels, which leaves it too small or too large in the desktop's
    // own pixels there: it takes its client area's size again. Queued, so
    // that it comes after the move's own change of size.
    connect(windowHandle(), &QWindow::screenChanged, this, [this] { resize(minimumSize()); },
            Qt::QueuedConnection);
}

void MainWindow::recentreOnceTheFrameIsKnown()
{
    const std::optional<QMargins> extents = FrameExtentsOfManagedWindow(static_cast<std::uint32_t>(winId()));
    if (!extents && --framePollsLeft_ > 0)
        return;  // asked again at the next tick
    framePoll_.stop();
    const QScreen* display = screen();
    if (!display || !extents || extents->isNull())
        return;
    const QPoint clientTopLeft = CentredClientTopLeft(*display, size(), *extents);
    if (clientTopLeft != geometry().topLeft())
        setGeometry(QRect(clientTopLeft, size()));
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
