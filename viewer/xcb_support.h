#pragma once

// Small helpers for the parts of the Qt layer that talk to the X server
// themselves.

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>

namespace gelmor {

// xcb hands out replies (and errors) that the caller frees with free().
template <typename Reply>
struct FreeReply {
    void operator()(Reply* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply<Reply>>;

// The application's own connection to the X server, or null where it runs on
// another windowing system.
inline xcb_connection_t* ApplicationXConnection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The first screen of the server, the one the application's windows are on;
// null where the server names none.
inline const xcb_screen_t* FirstScreen(xcb_connection_t* connection)
{
    return xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
}

// The atoms of `names`, all asked for before the first answer is read: one
// round trip. XCB_ATOM_NONE for one the server did not give, or, with
// `onlyIfExists`, that no client has made yet (no property can have it then).
template <std::size_t Count>
std::array<xcb_atom_t, Count> InternAtoms(xcb_connection_t* connection, const std::array<const char*, Count>& names,
                                          bool onlyIfExists = false)
{
    std::array<xcb_intern_atom_cookie_t, Count> cookies{};
    for (std::size_t i = 0; i < Count; ++i)
        cookies[i] = xcb_intern_atom(connection, onlyIfExists, static_cast<std::uint16_t>(std::strlen(names[i])),
                                     names[i]);
    std::array<xcb_atom_t, Count> atoms{};
    for (std::size_t i = 0; i < Count; ++i) {
        const ReplyPtr<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(connection, cookies[i], nullptr));
        atoms[i] = atom ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    return atoms;
}

inline xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name, bool onlyIfExists = false)
{
    return InternAtoms<1>(connection, {name}, onlyIfExists)[0];
}

// A property's value, or null where it or the window is missing. A failed
// request is answered here, not left to Qt's event reader to report.
inline ReplyPtr<xcb_get_property_reply_t> ReadProperty(xcb_connection_t* connection, xcb_window_t window,
                                                       xcb_atom_t property, xcb_atom_t type, std::uint32_t words)
{
    xcb_generic_error_t* error = nullptr;
    ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, false, window, property, type, 0, words), &error));
    std::free(error);
    return reply;
}

// The 32-bit values of a property, empty where it is missing or of another form.
inline std::span<const std::uint32_t> Words(const xcb_get_property_reply_t* reply)
{
    if (!reply || reply->format != 32)
        return {};
    return {static_cast<const std::uint32_t*>(xcb_get_property_value(reply)),
            static_cast<std::size_t>(xcb_get_property_value_length(reply)) / sizeof(std::uint32_t)};
}

} // namespace gelmor
