// Time from exec of the program to its first frame on screen, under an X
// server that the caller provides (DISPLAY). Each run starts the program,
// polls the server until the window's client area shows frame 1's pixels at
// a grid of sample points, then ends the program. Prints the median.
//
// usage: first_frame_probe <program> [runs]

#include "jpeg_decoder.h"
#include "window_description.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
    int x, y;
    unsigned long rgb;  // 0xRRGGBB
};

// Frame 1 as the program decodes it, at a 10 x 8 grid of points.
std::vector<Sample> FrameOneSamples()
{
    const auto description = gelmor::ReadWindowTable(gelmor::EmbeddedWindowTable());
    const auto picture = gelmor::DecodeJpeg(description.holderJpeg[0], gelmor::kFrameWidth, gelmor::kFrameHeight);
    std::vector<Sample> samples;
    for (int gy = 0; gy < 8; ++gy)
        for (int gx = 0; gx < 10; ++gx) {
            const int x = 50 + gx * 100, y = 40 + gy * 80;
            samples.push_back({x, y, picture->pixels[static_cast<std::size_t>(y * picture->width + x)] & 0xFFFFFFu});
        }
    return samples;
}

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// The top-level window whose name is the program's title, or 0.
Window FindWindow(Display* display, const char* titlePrefix)
{
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            if (std::strncmp(name, titlePrefix, std::strlen(titlePrefix)) == 0)
                found = children[i];
            XFree(name);
        }
    }
    if (children)
        XFree(children);
    return found;
}

bool ShowsFrameOne(Display* display, Window window, const std::vector<Sample>& samples)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    XImage* image = XGetImage(display, window, 0, 0, 1000, 640, AllPlanes, ZPixmap);
    if (!image)
        return false;
    bool all = true;
    for (const Sample& s : samples) {
        const unsigned long pixel = XGetPixel(image, s.x, s.y) & 0xFFFFFFu;
        for (int shift : {0, 8, 16}) {
            const int got = static_cast<int>((pixel >> shift) & 0xFF);
            const int want = static_cast<int>((s.rgb >> shift) & 0xFF);
            if (std::abs(got - want) > 2)
                all = false;
        }
    }
    XDestroyImage(image);
    return all;
}

double OneRun(Display* display, const char* program, const std::vector<Sample>& samples)
{
    char* argv[] = {const_cast<char*>(program), nullptr};
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0) {
        std::perror("posix_spawn");
        std::exit(1);
    }
    double elapsedMs = -1;
    Window window = 0;
    while (Clock::now() - start < std::chrono::seconds(20)) {
        if (!window)
            window = FindWindow(display, "           Gelmor full-crosshead");
        if (window && ShowsFrameOne(display, window, samples)) {
            elapsedMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            break;
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = 0;
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    if (pid) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    XSync(display, True);
    return elapsedMs;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <program> [runs]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "first_frame_probe: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(IgnoreXErrors);
    const std::vector<Sample> samples = FrameOneSamples();

    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double ms = OneRun(display, argv[1], samples);
        if (ms < 0) {
            std::fprintf(stderr, "first_frame_probe: run %d never showed frame 1\n", i + 1);
            return 1;
        }
        times.push_back(ms);
    }
    std::sort(times.begin(), times.end());
    std::printf("exec to first frame visible: median %.1f ms (min %.1f, max %.1f, %d runs)\n",
                times[times.size() / 2], times.front(), times.back(), runs);
    XCloseDisplay(display);
    return 0;
}
