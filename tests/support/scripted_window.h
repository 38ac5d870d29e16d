#pragma once

#include "gelmor.h"
#include "frame_table_view.h"
#include "scripted_platform.h"

#include <cstdint>
#include <initializer_list>
#include <ostream>

namespace gelmor::testing {

// The three fields that make up the run state and the pending command.
struct RunState {
    std::int16_t n = 0;
    std::int16_t m = 0;
    std::int16_t mm = 0;
    bool operator==(const RunState&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const RunState& s)
{
    return out << "{n " << s.n << ", m " << s.m << ", mm " << s.mm << "}";
}

// The four run states between ticks.
inline constexpr RunState kStartupRun{1, 0, 0};
inline constexpr RunState kRunningForward{1, 0, 1};
inline constexpr RunState kRunningBackward{1, 1, 0};
inline constexpr RunState kStopped{0, 0, 0};

// A window on the scripted platform, ready to be driven by a test.
class ScriptedWindow {
public:
    ScriptedWindow() { platform.attach(window); }

    ScriptedPlatform platform;
    Gelmor window{platform};

    // Activation with nothing scripted during loading; clears the log after.
    void activateQuietly()
    {
        window.Form_Activate();
        platform.clearLog();
    }

    // Delivers each event in turn, as the event loop does after activation.
    void run(std::initializer_list<ScriptedEvent> events)
    {
        for (const auto& event : events) platform.deliver(event);
    }

    RunState runState() const { return {window.n, window.m, window.mm}; }
    void setRunState(RunState s)
    {
        window.n = s.n;
        window.m = s.m;
        window.mm = s.mm;
    }

    // The holder whose picture a slot of the table holds; 0 when empty.
    int holderInSlot(int slot) const { return ScriptedPlatform::holderOf(FrameTableView::slot(window, slot)); }
    int shownHolder() const { return platform.lastShownHolder(); }
};

} // namespace gelmor::testing
