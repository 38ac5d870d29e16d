#pragma once

#include "gelmor.h"

#include <cstdint>

namespace gelmor {

// The six events that the Qt platform routes to the window's handlers. The
// program plugs in the real window; tests plug in a recorder.
class WindowEvents {
public:
    virtual ~WindowEvents() = default;
    virtual void activate() = 0;
    virtual void click() = 0;
    virtual void doubleClick() = 0;
    virtual void keyPress(std::int16_t keyAscii) = 0;
    virtual void mouseMove(std::int16_t button, std::int16_t shift, float x, float y) = 0;
    virtual void tick() = 0;
};

// Routes each event to its handler on the program's window.
class GelmorEvents final : public WindowEvents {
public:
    explicit GelmorEvents(Gelmor& window) : window_(window) {}
    void activate() override { window_.Form_Activate(); }
    void click() override { window_.Picture1_Click(); }
    void doubleClick() override { window_.Picture1_DblClick(); }
    void keyPress(std::int16_t keyAscii) override { window_.Picture1_KeyPress(keyAscii); }
    void mouseMove(std::int16_t button, std::int16_t shift, float x, float y) override
    {
        window_.Picture1_MouseMove(button, shift, x, y);
    }
    void tick() override { window_.Timer1_Timer(); }

private:
    Gelmor& window_;
};

} // namespace gelmor
