#pragma once

// The widths of the frame a window manager draws around a top-level window,
// asked for before the window is shown, so that the window can be placed by
// its outer edge from the start instead of being moved once it is on screen.

#include <QMargins>

#include <cstdint>
#include <optional>

namespace gelmor {

// The frame the window manager will put around `window`, an X window that
// exists but is not mapped yet, in the server's (device) pixels. None where
// the application is not on X, no window manager runs, the one that runs does
// not take the request, or it gives no answer within 50 ms.
std::optional<QMargins> FrameExtentsBeforeMapping(std::uint32_t window);

} // namespace gelmor
