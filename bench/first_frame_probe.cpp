// Time from exec to the first content on screen, under an X server that the
// caller provides (DISPLAY), for the program and for the bare Qt floor
// program, in pairs: floor, program, floor, program ... so that both see the
// same machine load. A run starts the program, polls the server until the
// window's client area shows the expected pixels along three rows (frame 1
// for the program, the floor's flat colour for the floor), waits a moment,
// reads the peak resident size (VmHWM) from /proc and ends the program. The
// program's decoded frames live in a shared block whose pages it maps only as
// it first shows them; the part not yet mapped is added, so that the figure
// counts every frame's pixels.
//
// usage: first_frame_probe <floor program> <program> [pairs] [poll interval in µs, 250]
// prints one line per run: "<floor|gelmor> <milliseconds> <VmHWM kB>"

#include "jpeg_decoder.h"
#include "window_description.h"

#include "x_windows.h"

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
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRows[] = {100, 320, 500};
constexpr int kColumnStep = 50;

struct Target {
    const char* program;
    const char* label;
    const char* titlePrefix;
    std::vector<unsigned long> expected;  // 0xRRGGBB at each row's sample columns, row by row
};

std::vector<int> SampleColumns()
{
    std::vector<int> columns;
    for (int x = kColumnStep / 2; x < gelmor::kFrameWidth; x += kColumnStep)
        columns.push_back(x);
    return columns;
}

// Frame 1 as the program decodes it, at the sample points.
std::vector<unsigned long> FrameOneSamples()
{
    const auto description = gelmor::ReadWindowTable(gelmor::EmbeddedWindowTable());
    const auto picture = gelmor::DecodeJpeg(description.holderJpeg[0], gelmor::kFrameWidth, gelmor::kFrameHeight);
    std::vector<unsigned long> samples;
    for (int y : kRows)
        for (int x : SampleColumns())
            samples.push_back(picture->pixels[static_cast<std::size_t>(y * picture->width + x)] & 0xFFFFFFu);
    return samples;
}

std::vector<unsigned long> FloorSamples()
{
    return std::vector<unsigned long>(std::size(kRows) * SampleColumns().size(), 0x336699u);
}

// Reads one row at a time (4 kB each), so that polling loads the server far
// less than the program under test does.
bool ShowsExpected(Display* display, Window window, const std::vector<unsigned long>& expected)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return false;
    const std::vector<int> columns = SampleColumns();
    std::size_t next = 0;
    for (int y : kRows) {
        XImage* image = XGetImage(display, window, 0, y, gelmor::kFrameWidth, 1, AllPlanes, ZPixmap);
        if (!image)
            return false;
        bool rowMatches = true;
        for (int x : columns) {
            const unsigned long pixel = XGetPixel(image, x, 0) & 0xFFFFFFu;
            const unsigned long want = expected[next++];
            for (int shift : {0, 8, 16})
                if (std::abs(static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((want >> shift) & 0xFF)) > 2)
                    rowMatches = false;
        }
        XDestroyImage(image);
        if (!rowMatches)
            return false;
    }
    return true;
}

long PeakResidentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Kilobytes of the program's frame block (a memory file) that
// are not yet resident in the process's own page tables.
long UnmappedSharedKb(pid_t pid)
{
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    std::string line;
    bool inShared = false;
    long size = 0, unmapped = 0;
    while (std::getline(smaps, line)) {
        if (line.find("/memfd:gelmor frames") != std::string::npos) {
            inShared = true;
        } else if (inShared && line.rfind("Size:", 0) == 0) {
            size = std::strtol(line.c_str() + 5, nullptr, 10);
        } else if (inShared && line.rfind("Rss:", 0) == 0) {
            unmapped += size - std::strtol(line.c_str() + 4, nullptr, 10);
            inShared = false;
        }
    }
    return unmapped;
}

struct Result {
    double milliseconds = -1;
    long peakKb = -1;
};

Result OneRun(Display* display, const Target& target, std::chrono::microseconds pollInterval)
{
    char* argv[] = {const_cast<char*>(target.program), nullptr};
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, target.program, nullptr, nullptr, argv, environ) != 0) {
        std::perror("posix_spawn");
        std::exit(1);
    }
    Result result;
    Window window = 0;
    while (Clock::now() - start < std::chrono::seconds(20)) {
        if (!window)
            window = bench::FindWindow(display, target.titlePrefix, false);
        if (window && ShowsExpected(display, window, target.expected)) {
            result.milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            break;
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = 0;
            break;
        }
        std::this_thread::sleep_for(pollInterval);
    }
    if (pid) {
        // The program's loading and the floor's settling are over well within this.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        result.peakKb = PeakResidentKb(pid) + UnmappedSharedKb(pid);
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    XSync(display, True);
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <floor program> <program> [pairs] [poll interval, us]\n", argv[0]);
        return 2;
    }
    const int pairs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 15;
    const std::chrono::microseconds pollInterval(argc > 4 ? std::max(50, std::atoi(argv[4])) : 250);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "first_frame_probe: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(bench::IgnoreXErrors);
    const Target targets[] = {
        {argv[1], "floor", "gelmor bench floor", FloorSamples()},
        {argv[2], "gelmor", "           Gelmor full-crosshead", FrameOneSamples()},
    };

    for (int i = 0; i < pairs; ++i)
        for (const Target& target : targets) {
            const Result result = OneRun(display, target, pollInterval);
            if (result.milliseconds < 0) {
                std::fprintf(stderr, "first_frame_probe: %s never showed its content (pair %d)\n",
                             target.label, i + 1);
                return 1;
            }
            std::printf("%s %.2f %ld\n", target.label, result.milliseconds, result.peakKb);
            std::fflush(stdout);
        }
    XCloseDisplay(display);
    return 0;
}
