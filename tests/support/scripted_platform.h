#pragma once

#include "gelmor.h"
#include "platform.h"
#include "scripted_events.h"

#include <cstdint>
#include <deque>
#include <map>
#include <ostream>
#include <vector>

namespace gelmor::testing {

// One call that a handler made on the platform, as the scripted platform logs it.
struct PlatformCallRecord {
    enum class Kind { GetPicture, SetPicture, SetInterval, ProcessPendingEvents, EndProgram };
    Kind kind;
    // GetPicture: the holder asked for. SetPicture: the holder whose picture
    // was handed over, 0 for an empty reference. SetInterval: the milliseconds.
    // ProcessPendingEvents: which call this was, counting from 1. EndProgram: 0.
    std::int64_t value = 0;

    bool operator==(const PlatformCallRecord&) const = default;
};

std::ostream& operator<<(std::ostream& out, const PlatformCallRecord& record);

// Expected-log builders, so a test can write the calls it expects plainly.
inline PlatformCallRecord getPicture(int holder) { return {PlatformCallRecord::Kind::GetPicture, holder}; }
inline PlatformCallRecord showHolder(int holder) { return {PlatformCallRecord::Kind::SetPicture, holder}; }
inline PlatformCallRecord showNothing() { return {PlatformCallRecord::Kind::SetPicture, 0}; }
inline PlatformCallRecord setInterval(std::int32_t ms) { return {PlatformCallRecord::Kind::SetInterval, ms}; }
inline PlatformCallRecord pendingEvents(int call) { return {PlatformCallRecord::Kind::ProcessPendingEvents, call}; }
inline PlatformCallRecord endProgram() { return {PlatformCallRecord::Kind::EndProgram, 0}; }

// A platform with no window system: each image holder carries a 1 x 1 picture
// whose pixel encodes the holder's number, ProcessPendingEvents delivers the
// events a test has scripted, and every call is logged.
class ScriptedPlatform final : public Platform {
public:
    static constexpr int kHolders = 32;

    ScriptedPlatform();

    // The window whose handlers receive delivered events.
    void attach(Gelmor& window) { window_ = &window; }

    // --- Platform ---
    PictureRef GetPicture(ImageHolder holder) override;
    int SetPicture(PictureArea area, const PictureRef& picture) override;
    int SetInterval(Timer timer, std::int32_t milliseconds) override;
    void ProcessPendingEvents() override;
    [[noreturn]] void EndProgram() override;

    // --- Scripting ---
    // The event is waiting now; the next ProcessPendingEvents call delivers it.
    void post(const ScriptedEvent& event) { waiting_.push_back(event); }
    // The event arrives while the window works before the given
    // ProcessPendingEvents call (counting from 1), which delivers it.
    void postDuringCall(int call, const ScriptedEvent& event) { scheduled_[call].push_back(event); }
    // The same event inside each of the calls first to last.
    void postDuringCalls(int first, int last, const ScriptedEvent& event);
    // Hands one event to its handler now, as the event loop does between
    // handlers. Run-time errors and ProgramEnded leave through here.
    void deliver(const ScriptedEvent& event);
    std::size_t waitingCount() const { return waiting_.size(); }

    // --- Failures ---
    int setPictureStatus = 0;   // returned by every SetPicture call
    int setIntervalStatus = 0;  // returned by every SetInterval call

    // --- Pictures ---
    PictureRef pictureOf(int holder) const;
    // The holder whose picture this is; 0 for an empty reference.
    static int holderOf(const PictureRef& picture);

    // --- Log ---
    const std::vector<PlatformCallRecord>& calls() const { return calls_; }
    std::vector<int> shownHolders() const;       // one entry per SetPicture, 0 = nothing
    int lastShownHolder() const;                 // -1 before the first SetPicture
    std::vector<std::int32_t> intervals() const; // one entry per SetInterval
    int pendingEventsCalls() const { return pendingEventsCalls_; }
    bool programEnded() const { return programEnded_; }
    void clearLog() { calls_.clear(); }

private:
    Gelmor* window_ = nullptr;
    std::vector<PictureRef> pictures_;  // index holder - 1
    std::deque<ScriptedEvent> waiting_;
    std::map<int, std::vector<ScriptedEvent>> scheduled_;
    std::vector<PlatformCallRecord> calls_;
    int pendingEventsCalls_ = 0;
    bool programEnded_ = false;
};

} // namespace gelmor::testing
