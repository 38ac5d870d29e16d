#include "main_window.h"

#include "frame_extents.h"
#include "window_manager_watch.h"
#include "x_desktop.h"

#include <QCloseEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdint>

namespace gelmor {

namespace {

// How long after it is shown the window follows what the window manager
// tells of its frame and of the work area. Long enough for a window manager
// started just after the program, as an .xinitrc does, to take over.
constexpr std::chrono::seconds kPlacingTime{5};
// How often a window whose request to be shown a starting window manager
// dropped asks again.
constexpr std::chrono::milliseconds kLostWindowCheckInterval{200};

// Where the client area goes for the whole window, frame included, to be
// centred on `available`, all in device pixels. A window larger than the area
// keeps its frame's top-left corner at the area's corner instead, so that the
// title bar and its close box stay in reach. A centre that falls between two
// pixels goes to the one above and to the left: half a pixel off, as near as
// a window can be.
QPoint ClientTopLeft(const QRect& available, QSize client, const QMargins& frame)
{
    const QSize whole = client.grownBy(frame);
    return {available.left() + std::max(0, (available.width() - whole.width()) / 2) + frame.left(),
            available.top() + std::max(0, (available.height() - whole.height()) / 2) + frame.top()};
}

// Qt's logical pixels scale about the screen's corner, which is the same
// point in device pixels.
QRect ToDevicePixels(const QRect& logical, const QScreen& display)
{
    const qreal ratio = display.devicePixelRatio();
    const QPoint corner = display.geometry().topLeft();
    return {corner + (QPointF(logical.topLeft() - corner) * ratio).toPoint(),
            (QSizeF(logical.size()) * ratio).toSize()};
}

QPoint ToLogicalPixels(QPoint device, const QScreen& display)
{
    const QPoint corner = display.geometry().topLeft();
    return corner + (QPointF(device - corner) / display.devicePixelRatio()).toPoint();
}

} // namespace

MainWindow::MainWindow(const QString& title, QSize clientSize)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(title);
    setFixedSize(clientSize);  // minimum == maximum: the frame cannot resize it
    placingTime_.setSingleShot(true);
    placingTime_.setInterval(kPlacingTime);
    connect(&placingTime_, &QTimer::timeout, this, &MainWindow::stopPlacing);
    lostWindowCheck_.setInterval(kLostWindowCheckInterval);
    connect(&lostWindowCheck_, &QTimer::timeout, this, &MainWindow::showAgainIfLost);
}

MainWindow::~MainWindow() = default;

QPoint MainWindow::placedClientTopLeft(const QMargins& deviceFrame) const
{
    const QScreen* display = screen();
    const QRect available =
        DeviceAvailableArea(*display).value_or(ToDevicePixels(display->availableGeometry(), *display));
    return ClientTopLeft(available, (QSizeF(size()) * display->devicePixelRatio()).toSize(), deviceFrame);
}

void MainWindow::showAndActivate()
{
    // A window manager tells the widths of its frame only for a window that
    // exists, so the native window is made, still hidden, first.
    const auto nativeWindow = static_cast<std::uint32_t>(winId());
    // Watched from before the window manager is first asked anything, so
    // that no change it makes meanwhile goes unseen.
    watch_ = WindowManagerWatch::ForWindow(nativeWindow);
    if (watch_) {
        connect(watch_.get(), &WindowManagerWatch::frameChanged, this, &MainWindow::followFrame);
        connect(watch_.get(), &WindowManagerWatch::workAreaChanged, this, &MainWindow::followWorkArea);
        connect(watch_.get(), &WindowManagerWatch::windowManagerChanged, this, &MainWindow::showAgainIfLost);
    }
    if (const QScreen* display = screen()) {
        // Without a window manager there is no frame.
        const QPoint clientTopLeft = placedClientTopLeft(FrameExtentsBeforeMapping(nativeWindow).value_or(QMargins()));
        // Moved once the native window exists, the window is placed by its
        // client area: the window manager is asked to keep the client area
        // where it is put and to build the frame around it. Qt's own move
        // marks the place as the program's choice, which window managers
        // keep, but reaches only whole logical pixels: on X the server is
        // then asked for the device pixel itself.
        move(ToLogicalPixels(clientTopLeft, *display));
        target_ = clientTopLeft;
        targetPending_ = MoveClientArea(nativeWindow, clientTopLeft);
    }
    show();
    activateWindow();
    if (watch_)
        placingTime_.start();
    // A window that moves to a screen of another scale keeps its size in
    // device pixels, which leaves it too small or too large in the desktop's
    // own pixels there: it takes its client area's size again. Queued, so
    // that it comes after the move's own change of size.
    connect(windowHandle(), &QWindow::screenChanged, this, [this] { resize(minimumSize()); },
            Qt::QueuedConnection);
}

void MainWindow::placeAgain()
{
    if (!screen())
        return;
    const auto nativeWindow = static_cast<std::uint32_t>(winId());
    // No frame (yet) is a frame of no width: the window is placed by its
    // client area until the window manager tells more.
    const QMargins frame = FrameExtentsOfManagedWindow(nativeWindow).value_or(QMargins());
    target_ = placedClientTopLeft(frame);
    targetPending_ = MoveClientArea(nativeWindow, target_);
}

// A frame comes or changes when a window manager takes the window on, which
// may move it anywhere first; the person at the screen could not have moved
// it before.
void MainWindow::followFrame()
{
    movedElsewhere_ = false;
    placeAgain();
}

void MainWindow::followWorkArea()
{
    showAgainIfLost();
    if (!movedElsewhere_)
        placeAgain();
}

void MainWindow::showAgainIfLost()
{
    // A window manager that is still starting can drop the request again:
    // it is repeated until one takes the window on.
    if (isVisible() && MapAgainIfLost(static_cast<std::uint32_t>(winId())))
        lostWindowCheck_.start();
    else
        lostWindowCheck_.stop();
}

void MainWindow::stopPlacing()
{
    placingTime_.stop();
    lostWindowCheck_.stop();
    watch_.reset();
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    // Tells the window's arrival where it was asked to go from a move by
    // someone else: the person at the screen, or the window manager.
    if (watch_) {
        const std::optional<QPoint> now = ClientAreaPosition(static_cast<std::uint32_t>(winId()));
        if (now == target_)
            targetPending_ = false;
        else if (now && !targetPending_)
            movedElsewhere_ = true;
    }
    QWidget::moveEvent(event);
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
