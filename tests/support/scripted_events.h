#pragma once

#include <cstdint>
#include <ostream>
#include <variant>

namespace gelmor::testing {

// The events a test can script. Each reaches the window's handler of the same
// name when the scripted platform delivers it.
struct Tick {};
struct KeyPress {
    std::int16_t code = 0;
};
struct Click {};
struct DoubleClick {};
struct PointerMove {
    float x = 0.0f;
    float y = 0.0f;
    std::int16_t button = 0;
    std::int16_t shift = 0;
};

using ScriptedEvent = std::variant<Tick, KeyPress, Click, DoubleClick, PointerMove>;

// Short names so a script reads like what a user does.
inline ScriptedEvent tick() { return Tick{}; }
inline ScriptedEvent key(int code) { return KeyPress{static_cast<std::int16_t>(code)}; }
inline ScriptedEvent click() { return Click{}; }
inline ScriptedEvent doubleClick() { return DoubleClick{}; }
inline ScriptedEvent move(float x, float y, int button = 0, int shift = 0)
{
    return PointerMove{x, y, static_cast<std::int16_t>(button), static_cast<std::int16_t>(shift)};
}

constexpr int kEsc = 27;

std::ostream& operator<<(std::ostream& out, const ScriptedEvent& event);

} // namespace gelmor::testing
