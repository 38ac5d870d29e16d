#pragma once

#include "platform.h"

#include <array>
#include <cstdint>

namespace gelmor {

// The picture table: 36 slots, 0 to 35, each empty or sharing a decoded
// picture. Any index outside 0 to 35 raises the index run-time error.
class FrameTable {
public:
    static constexpr std::int32_t kSlots = 36;

    const PictureRef& at(std::int32_t slot) const;
    PictureRef& at(std::int32_t slot);

private:
    std::array<PictureRef, kSlots> slots_{};
};

// The program's one window. All of its behaviour lives in its six handlers;
// they share state only through the fields below and reach the windowing
// layer only through `Platform`.
class Gelmor {
public:
    explicit Gelmor(Platform& platform) : platform_(platform) {}

    Gelmor(const Gelmor&) = delete;
    Gelmor& operator=(const Gelmor&) = delete;

    // Handlers, in the order the window declares them.
    void Form_Activate();
    void Picture1_Click();
    void Picture1_DblClick();
    void Picture1_KeyPress(const std::int16_t& KeyAscii);
    void Picture1_MouseMove(const std::int16_t& Button, const std::int16_t& Shift,
                            const float& X, const float& Y);
    void Timer1_Timer();

    // Window state, in declaration order. All start at 0.
    std::int16_t l = 0;    // frame phase within the current set, 0 to 15
    std::int16_t m = 0;    // backward-run flag
    std::int16_t mm = 0;   // forward-run flag
    std::int16_t n = 0;    // run state and pending one-shot command
    std::int16_t m1 = 0;   // copies of m, mm and n saved while the pointer steps frames
    std::int16_t mm1 = 0;
    std::int16_t n1 = 0;
    std::int16_t nm = 0;   // pointer-step mode: 0 pointer sets the speed, 1 it steps frames
    std::int16_t hl = 0;   // frame set, 0 or 1
    float XYold = 0.0f;    // X + Y of the previous pointer move

private:
    friend class FrameTableView;  // read-only access for tests

    Platform& platform_;
    FrameTable frames;
};

} // namespace gelmor
