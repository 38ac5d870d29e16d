// Pointer moves: with the step mode off they set the tick interval from the
// position; with it on they leave a one-frame step judged by X + Y.
#include "scripted_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace gelmor::testing {
namespace {

constexpr float kRightEdge = 14.882728f;
constexpr float kBottomEdge = 29.84375f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kMax = std::numeric_limits<float>::max();

struct IntervalCase {
    float x;
    float y;
    std::int32_t ms;
};

TEST(PointerSpeed, IntervalIsXTimesYOver500PlusOneRoundedHalfToEven)
{
    const IntervalCase cases[] = {
        // Inside the picture area: 1 or 2 ms, split by the hyperbola X × Y = 250.
        {10.0f, 25.0f, 2},                             // 1.5 exactly goes to 2
        {10.0f, std::nextafter(25.0f, 0.0f), 1},       // just below, where single precision says 2
        {0.0f, kBottomEdge, 1},
        {kRightEdge, 0.0f, 1},
        {kRightEdge, kBottomEdge, 2},
        // Outside the area the same rule gives other values, handed over unclamped.
        {-10.0f, 25.0f, 0},                            // 0.5 goes to 0
        {-30.0f, 25.0f, 0},                            // -0.5 goes to 0
        {-30.04f, 25.0f, -1},
        {-50.0f, 25.0f, -2},                           // -1.5 goes to -2
        {30.0f, 25.0f, 2},                             // 2.5 goes to 2
        {40.0f, 25.0f, 3},
        {50.0f, 25.0f, 4},                             // 3.5 goes to 4
        {1.0e6f, 1.0e6f, 2000000001},
    };
    for (const IntervalCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "X " << c.x << " Y " << c.y);
        ScriptedWindow w;
        w.run({move(c.x, c.y, /*button*/ 1, /*shift*/ 1)});
        EXPECT_EQ(w.platform.calls(), std::vector{setInterval(c.ms)});
        EXPECT_EQ(w.window.XYold, c.x + c.y);
        EXPECT_EQ(w.runState(), kStopped);
    }
}

TEST(PointerSpeed, EveryMoveSetsTheIntervalEvenWhenUnchanged)
{
    ScriptedWindow w;
    w.run({move(1.0f, 1.0f), move(1.0f, 1.0f), move(12.0f, 25.0f)});
    EXPECT_EQ(w.platform.intervals(), (std::vector<std::int32_t>{1, 1, 2}));
}

// Non-finite coordinates, and intervals no 32-bit value can hold, are
// floating-point faults: nothing after the fault is written or called.
TEST(PointerMove, FloatingPointFaultsLeaveEverythingAsItWas)
{
    struct Case {
        float x;
        float y;
        std::int16_t mode;
    };
    const Case cases[] = {
        {kNaN, 1.0f, 0}, {1.0f, kNaN, 0}, {kInf, 1.0f, 0}, {-kInf, 0.0f, 0}, {0.0f, kInf, 0},
        {4.0e6f, 1.0e6f, 0}, {-4.0e6f, 1.0e6f, 0}, {kMax, kMax, 0},
        {kNaN, 1.0f, 1}, {1.0f, -kInf, 1}, {kMax, kMax, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "X " << c.x << " Y " << c.y << " nm " << c.mode);
        ScriptedWindow w;
        w.activateQuietly();
        w.window.nm = c.mode;
        w.window.XYold = 7.0f;
        try {
            w.run({move(c.x, c.y)});
            ADD_FAILURE() << "no floating-point error";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.kind(), RuntimeError::Kind::FloatingPoint);
        }
        EXPECT_TRUE(w.platform.calls().empty());
        EXPECT_EQ(w.runState(), kStartupRun);
        EXPECT_EQ(w.window.XYold, 7.0f);
    }
}

TEST(PointerSpeed, ARefusedIntervalIsARunTimeErrorAndXYoldStays)
{
    ScriptedWindow w;
    w.window.XYold = 3.0f;
    w.platform.setIntervalStatus = -1;
    try {
        w.run({move(10.0f, 25.0f)});
        FAIL() << "no run-time error";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.kind(), RuntimeError::Kind::PlatformCall);
    }
    EXPECT_EQ(w.window.XYold, 3.0f);
}

TEST(PointerSteps, DirectionFollowsTheSumAgainstThePreviousMove)
{
    struct Case {
        float x;
        float y;
        std::int16_t n;
    };
    ScriptedWindow w;
    w.run({move(3.0f, 4.0f), click()});  // XYold 7, mode on
    w.platform.clearLog();
    const Case steps[] = {
        {3.0f, 4.0f, 2},   // no change steps forward
        {4.0f, 3.0f, 2},   // equal sum steps forward
        {3.0f, 3.5f, -2},  // up: lower sum
        {2.0f, 4.6f, 2},   // one unit left, a little more down: higher sum
        {2.5f, 4.0f, -2},
    };
    for (const Case& c : steps) {
        w.run({move(c.x, c.y, 1, 4)});
        EXPECT_EQ(w.window.n, c.n) << "X " << c.x << " Y " << c.y;
        EXPECT_EQ(w.window.XYold, c.x + c.y);
    }
    EXPECT_TRUE(w.platform.calls().empty());  // the interval is left alone
}

TEST(PointerSteps, FirstMoveEverStepsForward)
{
    for (const auto& [x, y] : {std::pair{0.0f, 0.0f}, std::pair{kRightEdge, kBottomEdge}}) {
        ScriptedWindow w;
        w.run({click(), move(x, y)});
        EXPECT_EQ(w.window.n, 2) << "X " << x << " Y " << y;
    }
}

// The click records no position, so the first step is judged against the
// last speed-setting move; the sums are single-precision values.
TEST(PointerSteps, FirstStepIsJudgedAgainstTheLastMoveWithTheModeOff)
{
    ScriptedWindow w;
    w.run({move(10.0f, 10.0f), click(), move(9.0f, 10.5f)});
    EXPECT_EQ(w.window.n, -2);

    ScriptedWindow same;
    same.run({move(0.1f, 0.2f), click(), move(0.1f, 0.2f)});
    EXPECT_EQ(same.window.n, 2);
}

TEST(PointerSteps, TheTickActsOnTheLastMoveOnly)
{
    ScriptedWindow w;
    w.activateQuietly();
    w.window.l = 8;
    w.run({click(), move(5.0f, 5.0f), tick()});  // the start-up run steps as it stops
    EXPECT_EQ(w.window.l, 9);
    EXPECT_EQ(w.runState(), kStopped);

    w.run({move(6.0f, 5.0f), move(5.5f, 5.0f), tick()});  // forward, then back
    EXPECT_EQ(w.window.l, 8);
}

} // namespace
} // namespace gelmor::testing
