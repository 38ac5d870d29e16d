#include "x_desktop.h"

#include "xcb_support.h"

#include <QGuiApplication>
#include <QScreen>

namespace gelmor {

std::optional<QRect> DeviceAvailableArea(const QScreen& display)
{
    xcb_connection_t* connection = ApplicationXConnection();
    if (!connection)
        return std::nullopt;
    const xcb_screen_t* root = FirstScreen(connection);
    if (!root)
        return std::nullopt;

    // Qt keeps a screen's corner in device pixels and rounds only its size.
    // A lone screen is the whole root window, whose size the server tells
    // exactly; one of several is taken at its rounded size.
    const qreal ratio = display.devicePixelRatio();
    const QRect logical = display.geometry();
    QRect screen(logical.topLeft(), QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio)));
    const QRect rootRect(0, 0, root->width_in_pixels, root->height_in_pixels);
    if (QGuiApplication::screens().size() == 1 && logical.topLeft().isNull() &&
        qRound(rootRect.width() / ratio) == logical.width() && qRound(rootRect.height() / ratio) == logical.height())
        screen = rootRect;

    // The work area as the window manager sets it for the first desktop, as
    // Qt itself reads it; none without a window manager.
    const xcb_atom_t workAreaAtom = InternAtom(connection, "_NET_WORKAREA", /*onlyIfExists=*/true);
    if (workAreaAtom == XCB_ATOM_NONE)
        return screen;
    const auto workArea = ReadProperty(connection, root->root, workAreaAtom, XCB_ATOM_CARDINAL, 4);
    const auto values = Words(workArea.get());
    if (values.size() != 4)
        return screen;
    const QRect available = screen & QRect(static_cast<int>(values[0]), static_cast<int>(values[1]),
                                           static_cast<int>(values[2]), static_cast<int>(values[3]));
    return available.isEmpty() ? screen : available;
}

std::optional<QPoint> ClientAreaPosition(std::uint32_t window)
{
    xcb_connection_t* connection = ApplicationXConnection();
    if (!connection || window == XCB_WINDOW_NONE)
        return std::nullopt;
    const xcb_screen_t* screen = FirstScreen(connection);
    if (!screen)
        return std::nullopt;
    const ReplyPtr<xcb_translate_coordinates_reply_t> position(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, screen->root, 0, 0), nullptr));
    if (!position)
        return std::nullopt;
    return QPoint(position->dst_x, position->dst_y);
}

bool MoveClientArea(std::uint32_t window, QPoint topLeft)
{
    // A request for the place it already has is not sent: some window
    // managers (icewm) answer any request for a window larger than the
    // screen by pushing it to the corner, title bar and all.
    const std::optional<QPoint> now = ClientAreaPosition(window);
    if (!now || *now == topLeft)
        return false;
    xcb_connection_t* connection = ApplicationXConnection();
    // The values go out as 32-bit words; the server reads them as signed.
    const std::uint32_t position[] = {static_cast<std::uint32_t>(topLeft.x()), static_cast<std::uint32_t>(topLeft.y())};
    xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, position);
    xcb_flush(connection);
    return true;
}

bool MapAgainIfLost(std::uint32_t window)
{
    xcb_connection_t* connection = ApplicationXConnection();
    if (!connection || window == XCB_WINDOW_NONE)
        return false;
    const xcb_get_window_attributes_cookie_t attributesCookie = xcb_get_window_attributes(connection, window);
    const xcb_atom_t wmState = InternAtom(connection, "WM_STATE");
    const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, attributesCookie, nullptr));
    if (!attributes || wmState == XCB_ATOM_NONE || attributes->map_state != XCB_MAP_STATE_UNMAPPED)
        return false;
    // A window manager sets WM_STATE on every window it has taken on,
    // minimised ones (which are unmapped) included.
    const auto state = ReadProperty(connection, window, wmState, wmState, 2);
    if (state && state->type != XCB_ATOM_NONE)
        return false;
    xcb_map_window(connection, window);
    xcb_flush(connection);
    return true;
}

} // namespace gelmor
