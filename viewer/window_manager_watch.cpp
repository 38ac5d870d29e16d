#include "window_manager_watch.h"

#include "xcb_support.h"

#include <QCoreApplication>

#include <algorithm>

namespace gelmor {

std::unique_ptr<WindowManagerWatch> WindowManagerWatch::ForWindow(std::uint32_t window)
{
    xcb_connection_t* connection = ApplicationXConnection();
    if (!connection || window == XCB_WINDOW_NONE)
        return nullptr;
    const xcb_screen_t* screen = FirstScreen(connection);
    if (!screen)
        return nullptr;
    // Made if need be, so that a window manager that comes later sets the
    // same atoms.
    const Atoms atoms =
        InternAtoms<AtomCount>(connection, {"_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_NET_SUPPORTING_WM_CHECK"});
    if (std::ranges::count(atoms, XCB_ATOM_NONE) > 0)
        return nullptr;
    return std::unique_ptr<WindowManagerWatch>(new WindowManagerWatch(window, screen->root, atoms));
}

// Qt itself listens for changes of properties on its windows and on the root
// window, so the notices reach the application's event filters.
WindowManagerWatch::WindowManagerWatch(std::uint32_t window, std::uint32_t root, const Atoms& atoms)
    : window_(window), root_(root), atoms_(atoms)
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowManagerWatch::~WindowManagerWatch()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

bool WindowManagerWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* notice = static_cast<const xcb_property_notify_event_t*>(message);
    if (notice->window == window_ && notice->atom == atoms_[FrameExtents])
        report(&WindowManagerWatch::frameChanged, frameReportPending_);
    else if (notice->window == root_ && notice->atom == atoms_[WorkArea])
        report(&WindowManagerWatch::workAreaChanged, workAreaReportPending_);
    else if (notice->window == root_ && notice->atom == atoms_[WindowManagerCheck])
        report(&WindowManagerWatch::windowManagerChanged, windowManagerReportPending_);
    return false;  // Qt takes the notice as well
}

// Reported from the event loop, after Qt has seen the notice too.
void WindowManagerWatch::report(void (WindowManagerWatch::*signal)(), bool& pending)
{
    if (pending)
        return;
    pending = true;
    QMetaObject::invokeMethod(
        this,
        [this, signal, &pending] {
            pending = false;
            emit(this->*signal)();
        },
        Qt::QueuedConnection);
}

} // namespace gelmor
