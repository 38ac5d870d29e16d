#pragma once

// Small helpers for the parts of the Qt layer that talk to the X server
// themselves.

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <memory>

struct xcb_connection_t;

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

} // namespace gelmor
