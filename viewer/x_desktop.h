#pragma once

// Where a top-level window goes on an X desktop, worked out and set in the
// server's own (device) pixels. Qt gives the screen's available area only in
// its logical pixels, already rounded, and puts windows only on whole logical
// pixels: on a screen at 150 % that leaves a centred window up to a device
// pixel and a half from its place, and more at higher scales.

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <optional>

class QScreen;

namespace gelmor {

// The part of `display` that windows may take, in device pixels: the screen
// less what the window manager keeps for panels (its work area). None where
// the application is not on X.
std::optional<QRect> DeviceAvailableArea(const QScreen& display);

// Where the top-left corner of the X window `window` is on the root window,
// in device pixels; none where the application is not on X.
std::optional<QPoint> ClientAreaPosition(std::uint32_t window);

// Asks for the client area of the top-level X window `window` to be put with
// its top-left corner at `topLeft` (device pixels on the root window). A
// window manager takes the request by the window's gravity; Qt asks it to
// keep the client area where it is put. Returns whether a request went out:
// none where the window is there already or the application is not on X.
bool MoveClientArea(std::uint32_t window, QPoint topLeft);

// Maps the top-level X window `window` again where it is meant to be shown
// but is neither mapped nor taken on by a window manager: openbox, started
// at the same moment as the program, can drop the request to map it, and the
// window would never appear. Returns whether it was asked for again.
bool MapAgainIfLost(std::uint32_t window);

} // namespace gelmor
