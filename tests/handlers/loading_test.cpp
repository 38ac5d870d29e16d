// Activation: the table fills while the window keeps answering input, and the
// start-up state is set only at the very end.
#include "scripted_window.h"

#include <gtest/gtest.h>

namespace gelmor::testing {
namespace {

std::vector<PlatformCallRecord> quietActivationLog(int firstPendingCall = 1)
{
    std::vector<PlatformCallRecord> log{getPicture(1), showHolder(1)};
    for (int holder = 2; holder <= 32; ++holder) {
        log.push_back(getPicture(holder));
        log.push_back(pendingEvents(firstPendingCall + holder - 2));
    }
    return log;
}

TEST(Loading, WithoutInputFillsTheTableAndStartsTheForwardRun)
{
    ScriptedWindow w;
    w.window.Form_Activate();

    EXPECT_EQ(w.platform.calls(), quietActivationLog());
    EXPECT_EQ(w.platform.pendingEventsCalls(), 31);
    for (int slot = 0; slot < 32; ++slot) {
        EXPECT_EQ(FrameTableView::slot(w.window, slot), w.platform.pictureOf(slot + 1)) << "slot " << slot;
    }
    for (int slot = 32; slot < 36; ++slot) EXPECT_EQ(w.holderInSlot(slot), 0) << "slot " << slot;
    EXPECT_EQ(w.runState(), kStartupRun);
    EXPECT_EQ(w.window.hl, 0);
    EXPECT_EQ(w.window.l, 0);
    EXPECT_EQ(w.window.nm, 0);

    w.platform.clearLog();
    for (int i = 0; i < 17; ++i) w.run({tick()});
    EXPECT_EQ(w.platform.shownHolders(),
              (std::vector{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 1, 2}));
}

// A command survives activation only if a tick carried it out during loading.
TEST(Loading, RunBackwardCarriedOutDuringLoadingOutlastsIt)
{
    ScriptedWindow w;
    w.platform.postDuringCall(5, key('-'));
    w.platform.postDuringCall(5, tick());  // two back from 0: slot 14, not yet filled
    w.window.Form_Activate();

    EXPECT_EQ(w.platform.shownHolders(), (std::vector{1, 0}));
    EXPECT_EQ(w.runState(), kRunningBackward);
    w.run({tick(), tick()});
    EXPECT_EQ(w.platform.shownHolders(), (std::vector{1, 0, 14, 13}));
}

TEST(Loading, ACommandNoTickCarriedOutIsLost)
{
    ScriptedWindow w;
    w.platform.postDuringCall(31, key('-'));
    w.window.Form_Activate();

    EXPECT_EQ(w.runState(), kStartupRun);
    w.run({tick()});
    EXPECT_EQ(w.shownHolder(), 2);
}

TEST(Loading, AStopDuringLoadingStepsBackAndTheRunResumesFromThere)
{
    ScriptedWindow w;
    w.platform.postDuringCall(3, key('/'));
    w.platform.postDuringCall(3, tick());
    w.window.Form_Activate();

    EXPECT_EQ(w.window.l, 15);
    EXPECT_EQ(w.runState(), kStartupRun);
    w.run({tick(), tick()});
    EXPECT_EQ(w.platform.shownHolders(), (std::vector{1, 0, 1, 2}));
}

TEST(Loading, ASpaceBeforeTheSecondSetArrivesShowsNothingUntilItIsCopied)
{
    ScriptedWindow w;
    w.platform.postDuringCall(1, key(' '));
    w.platform.postDuringCalls(1, 31, tick());
    w.window.Form_Activate();

    // Call k comes after holder k + 1 is copied; holder 17 arrives before call 16.
    std::vector<int> expected{1};
    for (int call = 1; call <= 31; ++call) expected.push_back(call >= 16 ? 17 : 0);
    EXPECT_EQ(w.platform.shownHolders(), expected);

    EXPECT_EQ(w.window.hl, 0);
    w.run({tick()});
    EXPECT_EQ(w.shownHolder(), 2);
}

TEST(Loading, AClickDuringLoadingSavesTheStoppedStateThatTheNextClickRestores)
{
    ScriptedWindow w;
    w.platform.postDuringCall(10, click());
    w.window.Form_Activate();

    EXPECT_EQ(w.window.nm, 1);
    EXPECT_EQ((RunState{w.window.n1, w.window.m1, w.window.mm1}), kStopped);
    w.run({tick(), tick()});  // runs although the mode is on
    EXPECT_EQ(w.platform.shownHolders(), (std::vector{1, 2, 3}));

    w.run({click(), tick()});
    EXPECT_EQ(w.window.nm, 0);
    EXPECT_EQ(w.runState(), kStopped);
    EXPECT_EQ(w.shownHolder(), 3);
}

// Ending the program inside a ProcessPendingEvents call leaves activation
// there: no further copy, no later event, no start-up state.
TEST(Loading, EscOrDoubleClickDuringLoadingStopsTheCopying)
{
    for (const ScriptedEvent ending : {key(kEsc), doubleClick()}) {
        SCOPED_TRACE(::testing::Message() << ending);
        ScriptedWindow w;
        w.platform.postDuringCall(7, ending);
        w.platform.postDuringCall(7, tick());
        w.platform.postDuringCall(8, tick());

        EXPECT_THROW(w.window.Form_Activate(), ProgramEnded);

        auto expected = quietActivationLog();
        expected.resize(2 + 2 * 7);  // up to holder 8 and the 7th call
        expected.push_back(endProgram());
        EXPECT_EQ(w.platform.calls(), expected);
        EXPECT_EQ(w.holderInSlot(7), 8);
        EXPECT_EQ(w.holderInSlot(8), 0);
        EXPECT_EQ(w.runState(), kStopped);
    }
}

TEST(Loading, AFailingFirstShowEndsActivationAtOnce)
{
    ScriptedWindow w;
    w.platform.setPictureStatus = -5;
    try {
        w.window.Form_Activate();
        FAIL() << "no run-time error";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.kind(), RuntimeError::Kind::PlatformCall);
    }
    EXPECT_EQ(w.platform.calls(), (std::vector{getPicture(1), showHolder(1)}));
    EXPECT_EQ(w.holderInSlot(0), 1);
    EXPECT_EQ(w.window.n, 0);
}

TEST(Loading, ASecondActivationRepeatsEveryStepAndKeepsPhaseAndFlags)
{
    ScriptedWindow w;
    w.activateQuietly();
    w.run({key('-'), tick(), key(' '), key('.')});  // running backward at 14, set 1, a stop pending
    ASSERT_EQ(w.window.l, 14);
    w.platform.clearLog();

    w.window.Form_Activate();

    EXPECT_EQ(w.platform.calls(), quietActivationLog(32));
    for (int slot = 0; slot < 32; ++slot) EXPECT_EQ(w.holderInSlot(slot), slot + 1);
    EXPECT_EQ(w.runState(), kRunningBackward);  // the pending stop is dropped
    EXPECT_EQ(w.window.hl, 0);
    EXPECT_EQ(w.window.l, 14);
}

} // namespace
} // namespace gelmor::testing
