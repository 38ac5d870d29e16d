#pragma once

// The widths of the frame a window manager draws around a top-level window:
// asked for before the window is shown, so that the window can be placed by
// its outer edge from the start, or read once it is managed, where the window
// manager would not tell before.

#include <QMargins>

#include <cstdint>
#include <optional>

namespace gelmor {

// The frame the window manager will put around `window`, an X window that
// exists but is not mapped yet, in the server's (device) pixels. None where
// the application is not on X, no window manager runs (there is no frame),
// the one that runs does not take the request, or it gives no answer within
// 20 ms.
std::optional<QMargins> FrameExtentsBeforeMapping(std::uint32_t window);

// The frame around `window` once the window manager has taken it on, in
// device pixels. None where the application is not on X or the window
// manager has not said (or no window manager runs).
std::optional<QMargins> FrameExtentsOfManagedWindow(std::uint32_t window);

} // namespace gelmor
