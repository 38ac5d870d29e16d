#include "frame_extents.h"

#include "xcb_support.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>

namespace gelmor {

namespace {

// openbox, xfwm4 and icewm answer within 1 to 4 ms here. fluxbox lists the
// request as supported but never answers it, so the bound is what it costs
// at every start; a later answer only means the window is moved into place
// once it is shown.
constexpr auto kLongestWait = std::chrono::milliseconds(20);
constexpr auto kPollInterval = std::chrono::microseconds(500);

enum Atom { SupportingWmCheck, Supported, RequestFrameExtents, FrameExtents, AtomCount };
constexpr std::array<const char*, AtomCount> kAtomNames = {
    "_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS"};

// A window manager names a check window of its own on the root window, and
// names it again on that window; a name left behind by one that has exited
// points to a window that is gone, or that no longer names itself.
bool WindowManagerRuns(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t check)
{
    const auto onRoot = ReadProperty(connection, root, check, XCB_ATOM_WINDOW, 1);
    const auto named = Words(onRoot.get());
    if (named.size() != 1)
        return false;
    const auto onItself = ReadProperty(connection, named[0], check, XCB_ATOM_WINDOW, 1);
    const auto again = Words(onItself.get());
    return again.size() == 1 && again[0] == named[0];
}

// The window's _NET_FRAME_EXTENTS, where the window manager has set it.
std::optional<QMargins> ReadFrameExtents(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t frameExtents)
{
    const auto extents = ReadProperty(connection, window, frameExtents, XCB_ATOM_CARDINAL, 4);
    // Left, right, top, bottom.
    const auto widths = Words(extents.get());
    if (widths.size() != 4)
        return std::nullopt;
    return QMargins(static_cast<int>(widths[0]), static_cast<int>(widths[2]), static_cast<int>(widths[1]),
                    static_cast<int>(widths[3]));
}

} // namespace

std::optional<QMargins> FrameExtentsBeforeMapping(std::uint32_t window)
{
    xcb_connection_t* connection = ApplicationXConnection();
    if (!connection || window == XCB_WINDOW_NONE)
        return std::nullopt;

    // Every question goes out before the first answer is read: one round trip.
    const xcb_query_tree_cookie_t treeCookie = xcb_query_tree(connection, window);
    const auto atoms = InternAtoms(connection, kAtomNames);
    const ReplyPtr<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection, treeCookie, nullptr));
    if (!tree || std::ranges::count(atoms, XCB_ATOM_NONE) > 0)
        return std::nullopt;
    const xcb_window_t root = tree->root;

    // With no window manager there is no frame, and nobody to wait for.
    if (!WindowManagerRuns(connection, root, atoms[SupportingWmCheck]))
        return std::nullopt;
    const auto supported = ReadProperty(connection, root, atoms[Supported], XCB_ATOM_ATOM, 1024);
    const auto features = Words(supported.get());
    if (std::ranges::find(features, atoms[RequestFrameExtents]) == features.end())
        return std::nullopt;

    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = atoms[RequestFrameExtents];
    xcb_send_event(connection, false, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&request));

    // The answer is a property the window manager sets on the window. Qt's
    // own event reader takes the notice of the change, so the property is
    // read until it is there.
    const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
    for (;;) {
        if (const auto frame = ReadFrameExtents(connection, window, atoms[FrameExtents]))
            return frame;
        if (std::chrono::steady_clock::now() >= deadline)
            return std::nullopt;
        std::this_thread::sleep_for(kPollInterval);
    }
}

std::optional<QMargins> FrameExtentsOfManagedWindow(std::uint32_t window)
{
    xcb_connection_t* connection = ApplicationXConnection();
    if (!connection || window == XCB_WINDOW_NONE)
        return std::nullopt;
    const xcb_atom_t frameExtents = InternAtom(connection, kAtomNames[FrameExtents], /*onlyIfExists=*/true);
    if (frameExtents == XCB_ATOM_NONE)
        return std::nullopt;
    return ReadFrameExtents(connection, window, frameExtents);
}

} // namespace gelmor
