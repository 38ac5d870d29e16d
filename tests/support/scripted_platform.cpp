/*
 * ScriptedPlatform replaces the window system for tests: every image holder gets a 1 x 1 picture
 * whose pixel marks its number, every Platform call is appended to one log, and
 * ProcessPendingEvents hands posted and scheduled events to the attached window's handlers. Events
 * wait in a queue until a numbered ProcessPendingEvents call releases them, and the log queries at
 * the end only filter the recorded calls.
 */
#include "scripted_platform.h"

#include <stdexcept>
#include <string>

namespace gelmor::testing {

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;

PictureRef makeMarkedPicture(int holder)
{
    auto picture = std::make_shared<Picture>();
    picture->width = 1;
    picture->height = 1;
    picture->pixels = std::make_unique<std::uint32_t[]>(1);
    // The holder number fills the low bits under an opaque alpha byte, so holder 5 becomes
    // 0xFF000005 and holderOf masks the alpha off to get 5 back.
    picture->pixels[0] = kOpaque | static_cast<std::uint32_t>(holder);
    return picture;
}

// Overloaded merges several lambdas into one visitor for std::visit; the deduction guide lets it
// be built from lambdas without naming their types.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

} // namespace

std::ostream& operator<<(std::ostream& out, const ScriptedEvent& event)
{
    std::visit(Overloaded{
                   [&](const Tick&) { out << "tick"; },
                   [&](const KeyPress& k) { out << "key(" << k.code << ")"; },
                   [&](const Click&) { out << "click"; },
                   [&](const DoubleClick&) { out << "double-click"; },
                   [&](const PointerMove& m) { out << "move(" << m.x << ", " << m.y << ")"; },
               },
               event);
    return out;
}

std::ostream& operator<<(std::ostream& out, const PlatformCallRecord& record)
{
    using Kind = PlatformCallRecord::Kind;
    switch (record.kind) {
    case Kind::GetPicture: return out << "GetPicture(Image" << record.value << ")";
    case Kind::SetPicture:
        // A holder of 0 stands for an empty picture reference.
        return record.value == 0 ? out << "SetPicture(nothing)"
                                 : out << "SetPicture(Image" << record.value << ")";
    case Kind::SetInterval: return out << "SetInterval(" << record.value << ")";
    case Kind::ProcessPendingEvents: return out << "ProcessPendingEvents#" << record.value;
    case Kind::EndProgram: return out << "EndProgram";
    }
    // Reached only by a kind value outside the enum.
    return out << "?";
}

ScriptedPlatform::ScriptedPlatform()
{
    pictures_.reserve(kHolders);
    // One shared picture per holder, so every GetPicture of a holder returns the same picture.
    for (int holder = 1; holder <= kHolders; ++holder) pictures_.push_back(makeMarkedPicture(holder));
}

PictureRef ScriptedPlatform::pictureOf(int holder) const
{
    // Holder numbers outside 1 to 32, including 0, throw instead of indexing past the table.
    if (holder < 1 || holder > kHolders) {
        throw std::out_of_range("no image holder " + std::to_string(holder));
    }
    return pictures_[static_cast<std::size_t>(holder - 1)];
}

int ScriptedPlatform::holderOf(const PictureRef& picture)
{
    if (!picture) return 0;
    return static_cast<int>(picture->pixels[0] & ~kOpaque);
}

PictureRef ScriptedPlatform::GetPicture(ImageHolder holder)
{
    // The call is logged before the lookup, so a request for a missing holder still shows in the
    // log when it throws.
    calls_.push_back(getPicture(holder.number));
    return pictureOf(holder.number);
}

int ScriptedPlatform::SetPicture(PictureArea, const PictureRef& picture)
{
    calls_.push_back(showHolder(holderOf(picture)));
    return setPictureStatus;
}

int ScriptedPlatform::SetInterval(Timer, std::int32_t milliseconds)
{
    calls_.push_back(setInterval(milliseconds));
    return setIntervalStatus;
}

void ScriptedPlatform::ProcessPendingEvents()
{
    // Incremented first, so the first call is number 1, matching the numbering of postDuringCall.
    const int call = ++pendingEventsCalls_;
    calls_.push_back(pendingEvents(call));
    if (auto due = scheduled_.find(call); due != scheduled_.end()) {
        // Events scheduled for this call queue behind those already waiting; the entry is then
        // removed so the map holds only later calls.
        waiting_.insert(waiting_.end(), due->second.begin(), due->second.end());
        scheduled_.erase(due);
    }
    while (!waiting_.empty()) {
        // Each event is taken off the queue before delivery, so a handler that posts more events
        // or calls this again never sees it twice; the loop runs until the queue is empty.
        const ScriptedEvent next = waiting_.front();
        waiting_.pop_front();
        deliver(next);
    }
}

void ScriptedPlatform::EndProgram()
{
    calls_.push_back(endProgram());
    // Logged and flagged before the throw, so a test that catches ProgramEnded can still check
    // both.
    programEnded_ = true;
    throw ProgramEnded{0};
}

void ScriptedPlatform::postDuringCalls(int first, int last, const ScriptedEvent& event)
{
    // Both ends count; a first above last posts nothing.
    for (int call = first; call <= last; ++call) postDuringCall(call, event);
}

void ScriptedPlatform::deliver(const ScriptedEvent& event)
{
    if (window_ == nullptr) throw std::logic_error("ScriptedPlatform: no window attached");
    Gelmor& w = *window_;
    std::visit(Overloaded{
                   [&](const Tick&) { w.Timer1_Timer(); },
                   [&](const KeyPress& k) { w.Picture1_KeyPress(k.code); },
                   [&](const Click&) { w.Picture1_Click(); },
                   [&](const DoubleClick&) { w.Picture1_DblClick(); },
                   [&](const PointerMove& m) { w.Picture1_MouseMove(m.button, m.shift, m.x, m.y); },
               },
               event);
}

std::vector<int> ScriptedPlatform::shownHolders() const
{
    std::vector<int> shown;
    for (const auto& record : calls_) {
        if (record.kind == PlatformCallRecord::Kind::SetPicture) shown.push_back(static_cast<int>(record.value));
    }
    return shown;
}

int ScriptedPlatform::lastShownHolder() const
{
    const auto shown = shownHolders();
    // -1 keeps "never shown" apart from 0, which means an empty picture was shown.
    return shown.empty() ? -1 : shown.back();
}

std::vector<std::int32_t> ScriptedPlatform::intervals() const
{
    std::vector<std::int32_t> values;
    for (const auto& record : calls_) {
        if (record.kind == PlatformCallRecord::Kind::SetInterval) values.push_back(static_cast<std::int32_t>(record.value));
    }
    return values;
}

} // namespace gelmor::testing
