// Moves the pointer of the X server in DISPLAY, for the tick benchmarks.
//
//   pointer_driver park
//       puts the pointer in the screen's top-left corner, off every window
//   pointer_driver <title prefix> <x> <y> [<seconds> <moves per second>]
//       waits for the top-level window whose name starts with the prefix,
//       puts the pointer at (x, y) in it, and with a duration keeps moving it
//       between (x, y) and (x + 1, y) at the given rate for that long. Each
//       move reaches the window as a pointer-motion event, as a mouse's does.

#include "x_windows.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

} // namespace

int main(int argc, char** argv)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "pointer_driver: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(bench::IgnoreXErrors);
    if (argc == 2 && std::strcmp(argv[1], "park") == 0) {
        XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, 0, 0);
        XSync(display, False);
        return 0;
    }
    if (argc != 4 && argc != 6) {
        std::fprintf(stderr, "usage: %s park | <title prefix> <x> <y> [<seconds> <moves per second>]\n", argv[0]);
        return 2;
    }
    const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
    Window window = 0;
    for (const auto start = Clock::now(); !window && Clock::now() - start < std::chrono::seconds(20);) {
        window = bench::FindWindow(display, argv[1], true);
        if (!window)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!window) {
        std::fprintf(stderr, "pointer_driver: no window named '%s...'\n", argv[1]);
        return 1;
    }
    XWarpPointer(display, None, window, 0, 0, 0, 0, x, y);
    XSync(display, False);
    if (argc == 6) {
        const auto duration = std::chrono::duration<double>(std::atof(argv[4]));
        const auto period = std::chrono::duration<double>(1.0 / std::max(1.0, std::atof(argv[5])));
        const auto start = Clock::now();
        auto next = start;
        for (long i = 1; Clock::now() - start < duration; ++i) {
            next += std::chrono::duration_cast<Clock::duration>(period);
            std::this_thread::sleep_until(next);
            XWarpPointer(display, None, window, 0, 0, 0, 0, x + static_cast<int>(i & 1), y);
            XFlush(display);
        }
        XSync(display, False);
    }
    XCloseDisplay(display);
    return 0;
}
