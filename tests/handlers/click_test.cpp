// A click toggles the pointer-step mode, saving the run state on the way in
// and putting it back on the way out; a double-click ends the program.
#include "scripted_window.h"

#include <gtest/gtest.h>

namespace gelmor::testing {
namespace {

RunState saved(const Gelmor& w) { return {w.n1, w.m1, w.mm1}; }

class Clicks : public ::testing::Test {
protected:
    void SetUp() override
    {
        w.activateQuietly();  // start-up run
        w.window.l = 8;
    }
    ScriptedWindow w;
};

TEST_F(Clicks, SwitchingOnKeepsTheRunUntilAMoveStepsAndStops)
{
    w.run({click()});
    EXPECT_EQ(w.window.nm, 1);
    EXPECT_EQ(saved(w.window), kStartupRun);

    w.run({tick(), tick()});
    EXPECT_EQ(w.window.l, 10);

    w.run({move(1.0f, 1.0f), tick()});
    EXPECT_EQ(w.window.l, 11);
    EXPECT_EQ(w.runState(), kStopped);

    w.run({tick(), move(0.5f, 1.0f), tick()});
    EXPECT_EQ(w.window.l, 10);
}

TEST_F(Clicks, SwitchingOffPutsTheRunBackFromWhereSteppingReached)
{
    w.run({click(), move(1.0f, 1.0f), tick(), key(' '), click()});
    EXPECT_EQ(w.window.nm, 0);
    EXPECT_EQ(w.runState(), kStartupRun);

    w.run({tick()});
    EXPECT_EQ(w.shownHolder(), 16 + 10 + 1);  // phase 9 + 1, in the set chosen meanwhile

    // Stopped when the mode went on: stopped again when it goes off.
    w.run({key('.'), tick(), click(), move(2.0f, 2.0f), tick(), click()});
    EXPECT_EQ(w.runState(), kStopped);
}

TEST_F(Clicks, APendingCommandIsSavedAndActsAgainAfterSwitchingOff)
{
    w.run({key('-'), click()});
    EXPECT_EQ(saved(w.window), (RunState{-1, 0, 0}));
    EXPECT_EQ(w.window.n, -1);

    w.run({tick()});
    EXPECT_EQ(w.window.l, 6);
    EXPECT_EQ(w.runState(), kRunningBackward);

    w.run({click(), tick()});
    EXPECT_EQ(w.window.l, 4);
    EXPECT_EQ(w.runState(), kRunningBackward);
}

TEST_F(Clicks, WhatChangesWhileTheModeIsOnDoesNotOutlastIt)
{
    // A key acts at the next tick while the mode is on ...
    w.run({click(), key(','), tick()});
    EXPECT_EQ(w.runState(), kRunningForward);
    EXPECT_EQ(w.window.l, 10);

    // ... but switching off returns to the saved run state, and a key or a
    // step with no tick before that click never acts.
    w.run({key('/'), move(3.0f, 3.0f), click(), tick()});
    EXPECT_EQ(w.runState(), kStartupRun);
    EXPECT_EQ(w.window.l, 11);
}

TEST_F(Clicks, OnThenOffRestoresEverythingOffThenOnSavesAgain)
{
    w.setRunState(RunState{2, 0, 1});
    w.run({click(), click()});
    EXPECT_EQ(w.window.nm, 0);
    EXPECT_EQ(w.runState(), (RunState{2, 0, 1}));

    // Off then on: the run state becomes the saved one, which is saved again.
    w.run({click(), key('-'), click(), click()});
    EXPECT_EQ(w.runState(), (RunState{2, 0, 1}));
    EXPECT_EQ(saved(w.window), (RunState{2, 0, 1}));
    EXPECT_EQ(w.window.nm, 1);
    EXPECT_EQ(w.window.l, 8);
    EXPECT_TRUE(w.platform.calls().empty());
}

TEST_F(Clicks, DoubleClickEndsTheProgramInEitherMode)
{
    for (const std::int16_t mode : {0, 1}) {
        ScriptedWindow fresh;
        fresh.activateQuietly();
        fresh.window.nm = mode;
        EXPECT_THROW(fresh.run({doubleClick()}), ProgramEnded);
        EXPECT_EQ(fresh.platform.calls(), std::vector{endProgram()});
        EXPECT_EQ(fresh.window.nm, mode);
        EXPECT_EQ(fresh.runState(), kStartupRun);
    }
}

} // namespace
} // namespace gelmor::testing
