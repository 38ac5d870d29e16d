#include "gelmor.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace gelmor {

namespace {

// The commands and run states that the handlers leave in `n` for the next tick.
constexpr std::int16_t kRunning = 1;
constexpr std::int16_t kStopped = 0;
constexpr std::int16_t kRunBackward = -1;
constexpr std::int16_t kRunForward = 3;
constexpr std::int16_t kStopOrStepBack = -2;
constexpr std::int16_t kStopOrStepForward = 2;

constexpr std::int16_t kEscape = 27;
constexpr int kImageHolders = 32;
constexpr int kFramesPerSet = 16;

// Every field below is a 16-bit signed integer; the sums that feed them are
// formed in int (they never exceed 31 while the invariants hold) and stored
// back at 16 bits.
std::int16_t asField(int value) { return static_cast<std::int16_t>(value); }

// A frame forward is +1, a frame back is +15: the dividend of every phase
// update stays non-negative, so the remainder is always 0 to 15.
std::int16_t phase(int nonNegativeSum) { return asField(nonNegativeSum % kFramesPerSet); }

void requireSuccess(int status, const char* operation)
{
    if (status < 0) {
        throw RuntimeError(RuntimeError::Kind::PlatformCall,
                           std::string(operation) + " failed with status " + std::to_string(status));
    }
}

[[noreturn]] void floatingPointFault(const char* what)
{
    throw RuntimeError(RuntimeError::Kind::FloatingPoint, what);
}

// X + Y in single precision. A NaN or infinite coordinate, or a sum too large
// for a float, is an invalid operation or an overflow, never a value to keep.
float checkedPointerSum(float x, float y)
{
    const float sum = x + y;
    if (!std::isfinite(sum)) floatingPointFault("pointer position X + Y is not a finite number");
    return sum;
}

// Round to the nearest integer, an exact half to the even one, whatever the
// thread's rounding mode. `v - floor(v)` is exact for every finite double.
double roundHalfToEven(double v)
{
    const double below = std::floor(v);
    const double fraction = v - below;
    if (fraction > 0.5) return below + 1.0;
    if (fraction < 0.5) return below;
    return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

// The tick interval for a pointer position: X × Y / 500 + 1 ms, in double
// precision. Widening to double makes the product exact, so the bounds between
// the results fall where the formula puts them.
std::int32_t intervalForPosition(float x, float y)
{
    if (!std::isfinite(x) || !std::isfinite(y)) {
        floatingPointFault("pointer position is not a finite number");
    }
    const double v = static_cast<double>(x) * static_cast<double>(y) / 500.0 + 1.0;
    if (!std::isfinite(v)) floatingPointFault("timer interval overflowed");
    const double rounded = roundHalfToEven(v);
    if (rounded < -2147483648.0 || rounded > 2147483647.0) {
        floatingPointFault("timer interval does not fit in 32 bits");
    }
    return static_cast<std::int32_t>(rounded);
}

// The character a key code stands for, as one UTF-16 unit: codes 0 to 127 are
// ASCII, and every other code (negative ones included) is some character
// outside ASCII, so it can never match a command character. No code is refused.
char16_t characterOf(std::int16_t code)
{
    return static_cast<char16_t>(static_cast<std::uint16_t>(code));
}

} // namespace

const PictureRef& FrameTable::at(std::int32_t slot) const
{
    // Read as unsigned, a negative slot is as far out of range as a large one.
    if (static_cast<std::uint32_t>(slot) >= static_cast<std::uint32_t>(kSlots)) {
        throw RuntimeError(RuntimeError::Kind::IndexOutOfBounds,
                           "frame slot " + std::to_string(slot) + " is outside 0 to 35");
    }
    return slots_[static_cast<std::size_t>(slot)];
}

PictureRef& FrameTable::at(std::int32_t slot)
{
    return const_cast<PictureRef&>(static_cast<const FrameTable&>(*this).at(slot));
}

// Fills the table from the image holders. The first frame is shown as soon as
// it is in place, and the window answers input between the later copies, so
// ticks and keys may run here and see a half-filled table.
void Gelmor::Form_Activate()
{
    frames.at(0) = platform_.GetPicture(ImageHolder{1});
    requireSuccess(platform_.SetPicture(PictureArea::Picture1, frames.at(0)), "SetPicture");
    for (int holder = 2; holder <= kImageHolders; ++holder) {
        frames.at(holder - 1) = platform_.GetPicture(ImageHolder{holder});
        platform_.ProcessPendingEvents();
    }
    // Nothing runs between these two writes, so no handler ever sees the
    // running state together with a frame set that loading left behind.
    n = kRunning;
    hl = 0;
}

// Switching the pointer-step mode on saves the run state; switching it off
// puts that state back, so playback resumes as it was.
void Gelmor::Picture1_Click()
{
    if (nm == 0) {
        n1 = n;
        mm1 = mm;
        m1 = m;
    }
    nm = asField((nm + 1) % 2);
    if (nm == 0) {
        n = n1;
        mm = mm1;
        m = m1;
    }
}

void Gelmor::Picture1_DblClick()
{
    platform_.EndProgram();
}

// Keys only leave a command for the next tick (or switch the frame set). The
// tests are deliberately separate rather than a chain: each character matches
// at most one of them anyway.
void Gelmor::Picture1_KeyPress(const std::int16_t& KeyAscii)
{
    if (KeyAscii == kEscape) platform_.EndProgram();

    const char16_t character = characterOf(KeyAscii);
    if (character == u'-') n = kRunBackward;
    if (character == u'+' || character == u',') n = kRunForward;
    if (character == u'/') n = kStopOrStepBack;
    if (character == u'*' || character == u'.') n = kStopOrStepForward;
    if (character == u' ') hl = asField((hl + 1) % 2);
}

// With the mode off the pointer sets the tick speed; with it on the pointer
// leaves a one-frame step whose direction follows X + Y against the last move.
void Gelmor::Picture1_MouseMove(const std::int16_t& /*Button*/, const std::int16_t& /*Shift*/,
                                const float& X, const float& Y)
{
    if (nm == 0) {
        const std::int32_t milliseconds = intervalForPosition(X, Y);
        requireSuccess(platform_.SetInterval(Timer::Timer1, milliseconds), "SetInterval");
    }
    const float sum = checkedPointerSum(X, Y);
    if (nm != 0)
        n = sum < XYold ? kStopOrStepBack : kStopOrStepForward;
    XYold = sum;
}

// The frame stepper: resolve the pending command, move the phase, show the
// current slot. At most one of the four command steps fires, since each leaves
// `n` at 1 or 0.
void Gelmor::Timer1_Timer()
{
    if (n == kRunBackward) {
        l = phase(l + 15);
        mm = 0;
        m = 1;
        n = kRunning;
    }
    if (n == kRunForward) {
        l = phase(l + 1);
        m = 0;
        mm = 1;
        n = kRunning;
    }
    if (n == kStopOrStepBack) {
        // A run in progress (either flag set) stops in place: +16 is no move.
        l = phase(((l + 15) + m) + mm);
        mm = 0;
        m = 0;
        n = kStopped;
    }
    if (n == kStopOrStepForward) {
        l = phase(((l + 1) - m) - mm);
        mm = 0;
        m = 0;
        n = kStopped;
    }
    if (n != kStopped && m == 0) l = phase(l + n);
    if (m == 1) l = phase(l + 15);

    const std::int32_t slot = static_cast<std::int32_t>(kFramesPerSet * hl + l);
    const PictureRef& picture = frames.at(slot);  // checked before anything is shown
    requireSuccess(platform_.SetPicture(PictureArea::Picture1, picture), "SetPicture");
}

} // namespace gelmor
