#pragma once

// Starting Qt's application object on the right windowing system, and ending
// the program plainly where no windowing system can be started.

#include <QApplication>

#include <functional>
#include <memory>
#include <string>

namespace gelmor {

// Reads one environment variable; empty where it is unset.
using EnvironmentLookup = std::function<std::string(const char* name)>;

// The platform list to hand Qt in QT_QPA_PLATFORM, or empty to leave Qt's own
// choice. Under Wayland, Qt's own window decorations offer minimise and
// maximise buttons, cut the title short and cannot place the window, while X
// (XWayland, which every Wayland desktop provides) honours the fixed frame and
// the centred position: so where both are at hand, X, with Wayland behind it
// should the X server not answer. Only Wayland: Wayland. The user's own
// QT_QPA_PLATFORM always wins.
std::string PreferredWindowSystem(const EnvironmentLookup& environment);

// Constructs the application, on the window system PreferredWindowSystem
// picks from the process's environment. Where Qt cannot start any windowing system (no
// display, a plugin that fails), it would print several lines and abort,
// leaving a core file: instead this prints the one line
// "gelmor: cannot open a window: <Qt's reason>", runs `beforeExit` and ends
// the process with status 1. Qt's messages during a start that succeeds are
// passed on as usual once it has started. `argc` must outlive the application.
std::unique_ptr<QApplication> StartApplication(int& argc, char* argv[], const std::function<void()>& beforeExit);

} // namespace gelmor
