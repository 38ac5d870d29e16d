#pragma once

// Small helpers for the parts of the Qt layer that talk to the X server
// themselves.

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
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
