#pragma once

// The whole run of the program, from the stored window description to the end
// of the event loop.

#include <functional>

namespace gelmor {

class QtPlatform;
class WindowEvents;

// Lets a benchmark build watch the window's events on their way to the
// handlers; it returns the events object the platform should deliver to
// (which must forward to `handlers`). The program itself passes none.
using EventsObserver = std::function<WindowEvents&(QtPlatform& platform, WindowEvents& handlers)>;

// Returns the program's exit status.
int RunProgram(int argc, char* argv[], const EventsObserver& observe = {});

} // namespace gelmor
