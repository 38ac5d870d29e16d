#pragma once

// A reproducible stream of random input for the real Qt platform: key presses
// that walk every 16-bit character code but Esc (27) in shuffled order,
// clicks, pointer moves over the visible picture, over its hidden lower part
// and far outside the window, Timer1 ticks, and events that have no handler
// (key releases, keys without text, right-button presses). Double-clicks and
// Esc end the program, so the stream never holds them.

#include <QPointF>
#include <Qt>

#include <cstdint>
#include <random>
#include <vector>

class QWidget;

namespace gelmor {
class TickTimer;
}

namespace gelmor::testing {

struct StormEvent {
    enum class Kind { Key, Click, Move, Tick, NoHandler };
    Kind kind = Kind::Tick;
    std::uint16_t code = 0;  // Key: the character code
    QPointF at;              // Click, Move: position in Picture1's pixels
    Qt::MouseButtons buttons = Qt::NoButton;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    int variant = 0;         // NoHandler: which kind of event
};

class StormSource {
public:
    explicit StormSource(std::uint32_t seed);
    StormEvent next();

    // Codes handed out so far; every code but 27 once per round.
    std::size_t keysGiven() const { return keysGiven_; }
    static constexpr std::size_t kKeyCodes = 65535;

private:
    QPointF position();

    std::mt19937 random_;
    std::vector<std::uint16_t> codes_;  // 0 to 65535 without 27, shuffled
    std::size_t keysGiven_ = 0;
};

// Hands `event` to Picture1 the way the window system would: Qt key and mouse
// events, and Timer1's own tick signal. With `queued`, the event waits in
// Qt's queue for the next round of event processing; otherwise it is
// delivered before this returns.
void Deliver(const StormEvent& event, QWidget& picture1, TickTimer& timer1, bool queued);

} // namespace gelmor::testing
