// Keys leave a command for the next tick, switch the frame set, or end the
// program; every other code is ignored.
#include "scripted_window.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <optional>

namespace gelmor::testing {
namespace {

// Each byState entry lines up with the run state at the same position in kRunStates, so the two
// arrays must keep the same order.
struct Outcome {
    int move;        // of the phase at the next tick, before wrapping
    RunState after;  // the run state that tick leaves
};

struct KeyRow {
    std::optional<char> key;  // none: a tick with no key before it
    std::array<Outcome, 4> byState;
};

constexpr std::array<RunState, 4> kRunStates{kStartupRun, kRunningForward, kRunningBackward, kStopped};

TEST(KeyCommands, EachKeyAgainstEachRunState)
{
    // In the two running states the three stop keys halt the run without moving; in the start-up
    // run and when stopped they step one frame as they stop.
    const Outcome stopsInPlace{0, kStopped};
    // ',' and '+' share one row, as do '.' and '*', so a change to one of a pair should show up in
    // the other.
    const std::array<KeyRow, 7> rows{{
        {std::nullopt, {{{+1, kStartupRun}, {+1, kRunningForward}, {-1, kRunningBackward}, {0, kStopped}}}},
        {'-', {{{-2, kRunningBackward}, {-2, kRunningBackward}, {-2, kRunningBackward}, {-2, kRunningBackward}}}},
        {',', {{{+2, kRunningForward}, {+2, kRunningForward}, {+2, kRunningForward}, {+2, kRunningForward}}}},
        {'+', {{{+2, kRunningForward}, {+2, kRunningForward}, {+2, kRunningForward}, {+2, kRunningForward}}}},
        {'/', {{{-1, kStopped}, stopsInPlace, stopsInPlace, {-1, kStopped}}}},
        {'.', {{{+1, kStopped}, stopsInPlace, stopsInPlace, {+1, kStopped}}}},
        {'*', {{{+1, kStopped}, stopsInPlace, stopsInPlace, {+1, kStopped}}}},
    }};

    for (const KeyRow& row : rows) {
        for (std::size_t s = 0; s < kRunStates.size(); ++s) {
            SCOPED_TRACE(::testing::Message() << "key '" << row.key.value_or('?') << "' in " << kRunStates[s]);
            ScriptedWindow w;
            w.activateQuietly();
            w.setRunState(kRunStates[s]);
            w.window.l = 8;

            // The key is run apart from the tick to prove a key alone calls nothing and leaves the
            // phase at 8; its effect only appears at the tick.
            if (row.key) {
                w.run({key(*row.key)});
                EXPECT_TRUE(w.platform.calls().empty());  // a key shows nothing by itself
                EXPECT_EQ(w.window.l, 8);
            }
            w.run({tick()});

            // Adding 16 keeps the sum non-negative for any move down to -16, so % yields 0 to 15;
            // for example '-' gives (8 - 2 + 16) % 16 = 6.
            const int expectedPhase = (8 + row.byState[s].move + 16) % 16;
            EXPECT_EQ(w.window.l, expectedPhase);
            EXPECT_EQ(w.runState(), row.byState[s].after);
            // Holder phase + 1 is slot 16 × hl + l with hl still 0.
            EXPECT_EQ(w.shownHolder(), expectedPhase + 1);
        }
    }
}

TEST(KeyCommands, OfSeveralKeysBeforeOneTickOnlyTheLastActs)
{
    struct Case {
        RunState start;
        char first;
        char second;
        int phaseAfter;
        RunState after;
    };
    // The last case shows two identical stops still move one frame, not two: 8 becomes 7.
    for (const Case c : {Case{kStartupRun, '-', '.', 9, kStopped}, Case{kStartupRun, '.', '-', 6, kRunningBackward},
                         Case{kStartupRun, ',', '/', 7, kStopped}, Case{kStopped, '/', '/', 7, kStopped}}) {
        SCOPED_TRACE(::testing::Message() << c.first << " then " << c.second << " in " << c.start);
        ScriptedWindow w;
        w.activateQuietly();
        w.setRunState(c.start);
        w.window.l = 8;
        w.run({key(c.first), key(c.second), tick()});
        EXPECT_EQ(w.window.l, c.phaseAfter);
        EXPECT_EQ(w.runState(), c.after);
    }
}

TEST(KeyCommands, SpaceSwitchesTheSetAtOnceAndTwoSpacesCancel)
{
    ScriptedWindow w;
    w.activateQuietly();
    w.window.l = 8;  // start-up run
    // A space flips the set on the spot, so hl changes before any tick and nothing is shown.
    w.run({key(' ')});
    EXPECT_EQ(w.window.hl, 1);
    EXPECT_TRUE(w.platform.calls().empty());

    w.run({key(' '), tick()});
    EXPECT_EQ(w.window.hl, 0);
    // The second space cancels the first; the start-up run moves 8 to 9, shown as holder 10.
    EXPECT_EQ(w.shownHolder(), 10);

    // A space and a command before one tick both act.
    w.run({key(' '), key('.'), tick()});
    // The space switches to set 1 and '.' steps the start-up run from 9 to 10 and stops it: 16 × 1
    // + 10 + 1.
    EXPECT_EQ(w.shownHolder(), 16 + 10 + 1);
    EXPECT_EQ(w.runState(), kStopped);
}

TEST(KeyCommands, EscEndsTheProgramInEveryStateAndChangesNothing)
{
    // Two raw states that no key sequence leaves at rest are included, and both nm values are
    // tried.
    const std::array<RunState, 6> states{kStartupRun, kRunningForward, kRunningBackward, kStopped,
                                         RunState{-2, 0, 0}, RunState{3, 1, 0}};
    for (const RunState state : states) {
        for (const std::int16_t mode : {0, 1}) {
            SCOPED_TRACE(::testing::Message() << state << " nm " << mode);
            ScriptedWindow w;
            w.activateQuietly();
            w.setRunState(state);
            w.window.nm = mode;
            w.window.l = 4;
            w.window.hl = 1;

            EXPECT_THROW(w.run({key(kEsc)}), ProgramEnded);

            EXPECT_TRUE(w.platform.programEnded());
            EXPECT_EQ(w.platform.calls(), std::vector{endProgram()});
            EXPECT_EQ(w.runState(), state);
            EXPECT_EQ(w.window.l, 4);
            EXPECT_EQ(w.window.hl, 1);
        }
    }
}

// Every 16-bit code is accepted; only the eight command codes and Esc do
// anything. Codes whose low byte happens to be a command character (301,
// -211, ...) must not pass for one.
TEST(KeyCommands, EveryOtherCodeChangesNothing)
{
    ScriptedWindow w;
    w.activateQuietly();
    // A state other than the defaults, so a code that reset any field would be caught.
    w.setRunState(RunState{-1, 0, 1});
    w.window.l = 7;
    w.window.hl = 1;

    for (int code = std::numeric_limits<std::int16_t>::min(); code <= std::numeric_limits<std::int16_t>::max();
         ++code) {
        switch (code) {
        case 27: case '-': case '+': case ',': case '/': case '*': case '.': case ' ': continue;
        default: break;
        }
        w.run({key(code)});
        // FAIL ends the test at the first code that acts, rather than reporting thousands of
        // failures.
        if (w.runState() != RunState{-1, 0, 1} || w.window.l != 7 || w.window.hl != 1) {
            FAIL() << "code " << code << " changed the state";
        }
    }
    // Pointer mode nm is changed by clicks only, so no key code may touch it.
    EXPECT_TRUE(w.platform.calls().empty());
    EXPECT_EQ(w.window.nm, 0);
}

} // namespace
} // namespace gelmor::testing
