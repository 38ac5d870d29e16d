// The tick: how it resolves the pending command, moves the phase and shows
// slot 16 × hl + l.
#include "scripted_window.h"

#include <gtest/gtest.h>

namespace gelmor::testing {
namespace {

struct OneTick {
    RunState before;
    int l;
    int hl;
    int lAfter;
    RunState after;
};

std::ostream& operator<<(std::ostream& out, const OneTick& c)
{
    return out << c.before << " l " << c.l << " hl " << c.hl;
}

class OneTickTest : public ::testing::TestWithParam<OneTick> {};

TEST_P(OneTickTest, ResolvesCommandMovesPhaseAndShowsSlot)
{
    const OneTick& c = GetParam();
    ScriptedWindow w;
    w.activateQuietly();
    w.setRunState(c.before);
    w.window.l = static_cast<std::int16_t>(c.l);
    w.window.hl = static_cast<std::int16_t>(c.hl);

    w.run({tick()});

    EXPECT_EQ(w.window.l, c.lAfter);
    EXPECT_EQ(w.runState(), c.after);
    EXPECT_EQ(w.window.hl, c.hl);
    EXPECT_EQ(w.platform.calls(), std::vector{showHolder(16 * c.hl + c.lAfter + 1)});
}

INSTANTIATE_TEST_SUITE_P(
    EveryCommandAndFlagPair, OneTickTest,
    ::testing::Values(
        // n = 1: one frame in the direction of the backward flag.
        OneTick{{1, 0, 0}, 5, 0, 6, {1, 0, 0}},
        OneTick{{1, 1, 0}, 5, 0, 4, {1, 1, 0}},
        OneTick{{1, 0, 1}, 5, 1, 6, {1, 0, 1}},
        // n = 0: stopped; the two flagged rows never arise but follow the steps.
        OneTick{{0, 0, 0}, 5, 0, 5, {0, 0, 0}},
        OneTick{{0, 1, 0}, 5, 0, 4, {0, 1, 0}},
        OneTick{{0, 0, 1}, 5, 0, 5, {0, 0, 1}},
        // n = -1: two back, then running backward.
        OneTick{{-1, 0, 0}, 5, 0, 3, {1, 1, 0}},
        OneTick{{-1, 1, 0}, 5, 1, 3, {1, 1, 0}},
        OneTick{{-1, 0, 1}, 5, 0, 3, {1, 1, 0}},
        // n = 3: two forward, then running forward.
        OneTick{{3, 0, 0}, 5, 0, 7, {1, 0, 1}},
        OneTick{{3, 1, 0}, 5, 0, 7, {1, 0, 1}},
        OneTick{{3, 0, 1}, 5, 1, 7, {1, 0, 1}},
        // n = -2: one back only when no run flag is set, then stopped.
        OneTick{{-2, 0, 0}, 5, 0, 4, {0, 0, 0}},
        OneTick{{-2, 1, 0}, 5, 0, 5, {0, 0, 0}},
        OneTick{{-2, 0, 1}, 5, 1, 5, {0, 0, 0}},
        // n = 2: one forward only when no run flag is set, then stopped.
        OneTick{{2, 0, 0}, 5, 0, 6, {0, 0, 0}},
        OneTick{{2, 1, 0}, 5, 1, 5, {0, 0, 0}},
        OneTick{{2, 0, 1}, 5, 0, 5, {0, 0, 0}},
        // Wrapping stays within the set.
        OneTick{{1, 1, 0}, 0, 0, 15, {1, 1, 0}},
        OneTick{{1, 0, 0}, 15, 1, 0, {1, 0, 0}},
        OneTick{{-1, 0, 0}, 1, 0, 15, {1, 1, 0}},
        OneTick{{3, 0, 0}, 14, 0, 0, {1, 0, 1}},
        OneTick{{3, 0, 0}, 15, 1, 1, {1, 0, 1}},
        OneTick{{-2, 0, 0}, 0, 1, 15, {0, 0, 0}},
        OneTick{{2, 0, 0}, 15, 0, 0, {0, 0, 0}}));

// Slots are checked before any picture is handed over: a slot number outside
// 0 to 35 (only reachable by breaking the field invariants) is an index error,
// not a read past the table; slot 35 itself is empty and shows nothing.
TEST(FrameStepper, ChecksTheSlotBeforeShowingIt)
{
    struct Case {
        int hl;
        int l;
        bool inBounds;
    };
    for (const Case c : {Case{2, 3, true}, Case{2, 4, false}, Case{-1, 15, false}, Case{-1, 0, false},
                         Case{32767, 15, false}}) {
        SCOPED_TRACE(::testing::Message() << "hl " << c.hl << " l " << c.l);
        ScriptedWindow w;
        w.activateQuietly();
        w.setRunState(kStopped);
        w.window.hl = static_cast<std::int16_t>(c.hl);
        w.window.l = static_cast<std::int16_t>(c.l);
        if (c.inBounds) {
            w.run({tick()});
            EXPECT_EQ(w.platform.calls(), std::vector{showNothing()});
        } else {
            try {
                w.run({tick()});
                ADD_FAILURE() << "no index error";
            } catch (const RuntimeError& error) {
                EXPECT_EQ(error.kind(), RuntimeError::Kind::IndexOutOfBounds);
            }
            EXPECT_TRUE(w.platform.calls().empty());
        }
    }
}

TEST(FrameStepper, SetPictureFailureIsARunTimeErrorAfterThePhaseMoved)
{
    ScriptedWindow w;
    w.activateQuietly();
    w.window.l = 5;
    w.platform.setPictureStatus = -1;
    try {
        w.run({tick()});
        FAIL() << "no run-time error";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.kind(), RuntimeError::Kind::PlatformCall);
    }
    EXPECT_EQ(w.window.l, 6);  // what the tick wrote before the failure stays written
}

TEST(FrameStepper, ATickBeforeAnythingIsSetShowsTheEmptySlotZero)
{
    ScriptedWindow w;
    w.run({tick(), tick()});
    EXPECT_EQ(w.platform.shownHolders(), (std::vector{0, 0}));
    EXPECT_EQ(w.runState(), kStopped);
    EXPECT_EQ(w.window.l, 0);
}

TEST(FrameStepper, SwitchingTheSetWhileStoppedShowsTheSamePhaseInTheOtherSet)
{
    ScriptedWindow w;
    w.activateQuietly();
    w.setRunState(kStopped);
    w.window.l = 9;
    w.run({tick(), key(' '), tick(), key(' '), tick()});
    EXPECT_EQ(w.platform.shownHolders(), (std::vector{10, 26, 10}));
}

} // namespace
} // namespace gelmor::testing
