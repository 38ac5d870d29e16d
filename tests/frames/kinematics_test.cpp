// The running gear follows the crank angle exactly: the crosshead at s(theta)
// above the crank centre, one closed cycle in 16 phases, throws half a turn
// apart, and every moving part clear of the fixed ones.
#include "engine_kinematics.h"
#include "engine_layout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace frames_test {
namespace {

using frames::crankTrain;
using frames::cylinderPose;
using frames::kCylinderCount;
using frames::kPhaseCount;
using frames::kPi;

constexpr double kTolerance = 1e-9;

double distance(frames::Point a, frames::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST(Kinematics, RodToCrankRatioIsThatOfACrossheadEngine)
{
    const double ratio = crankTrain().rodLength / crankTrain().crankRadius;
    EXPECT_GE(ratio, 3.5);
    EXPECT_LE(ratio, 4.5);
}

TEST(Kinematics, PositionsFollowTheCrankAngle)
{
    const double r = crankTrain().crankRadius;
    const double L = crankTrain().rodLength;
    for (int cylinder = 0; cylinder < kCylinderCount; ++cylinder) {
        for (int phase = 0; phase < kPhaseCount; ++phase) {
            SCOPED_TRACE("cylinder " + std::to_string(cylinder) + " phase " + std::to_string(phase));
            const frames::CylinderPose pose = cylinderPose(phase, cylinder);
            const double theta = phase * 22.5 * kPi / 180.0 + (cylinder == 1 ? kPi : 0.0);
            const double s = r * std::cos(theta) + std::sqrt(L * L - std::pow(r * std::sin(theta), 2));

            EXPECT_NEAR(pose.crankCentre.y - pose.crossheadPin.y, s, kTolerance);
            EXPECT_NEAR(pose.crossheadPin.x, pose.crankCentre.x, kTolerance);
            EXPECT_NEAR(distance(pose.crankPin, pose.crankCentre), r, kTolerance);
            EXPECT_NEAR(distance(pose.crankPin, pose.crossheadPin), L, kTolerance);
            // Piston and rod ride rigidly on the crosshead.
            EXPECT_NEAR(pose.crossheadPin.y - pose.crownTopY, crankTrain().pinToCrownTop, kTolerance);
        }
    }
}

TEST(Kinematics, CycleClosesAfterSixteenPhases)
{
    for (int cylinder = 0; cylinder < kCylinderCount; ++cylinder) {
        const frames::CylinderPose first = cylinderPose(0, cylinder);
        const frames::CylinderPose after = cylinderPose(kPhaseCount, cylinder);
        EXPECT_EQ(after.crankPin.x, first.crankPin.x);
        EXPECT_EQ(after.crankPin.y, first.crankPin.y);
        EXPECT_EQ(after.crossheadPin.y, first.crossheadPin.y);
        EXPECT_EQ(after.crownTopY, first.crownTopY);
    }
}

TEST(Kinematics, ThrowsStandHalfATurnApart)
{
    for (int phase = 0; phase < kPhaseCount; ++phase) {
        const frames::CylinderPose a = cylinderPose(phase, 0);
        const frames::CylinderPose b = cylinderPose(phase, 1);
        EXPECT_NEAR(a.crankPin.x - a.crankCentre.x, -(b.crankPin.x - b.crankCentre.x), kTolerance);
        EXPECT_NEAR(a.crankPin.y - a.crankCentre.y, -(b.crankPin.y - b.crankCentre.y), kTolerance);
    }
    // The cycle starts with the first piston at top dead centre and the
    // second at bottom dead centre.
    const double r = crankTrain().crankRadius;
    const double L = crankTrain().rodLength;
    EXPECT_NEAR(cylinderPose(0, 0).crankCentre.y - cylinderPose(0, 0).crossheadPin.y, L + r, kTolerance);
    EXPECT_NEAR(cylinderPose(0, 1).crankCentre.y - cylinderPose(0, 1).crossheadPin.y, L - r, kTolerance);
}

// The fixed parts are laid out round the stroke; a change of crank radius,
// rod length or piston height that makes parts collide shows up here.
TEST(Kinematics, MovingPartsClearTheFixedOnes)
{
    namespace l = frames::layout;
    for (int phase = 0; phase < kPhaseCount; ++phase) {
        const frames::CylinderPose pose = cylinderPose(phase, 0);
        SCOPED_TRACE("phase " + std::to_string(phase));
        EXPECT_GE(pose.crownTopY, l::kFiringFace + 4.0);
        EXPECT_LE(pose.crownTopY + l::kRingBeltHeight + l::kSkirtHeight, l::kLinerBottom);
        EXPECT_GE(pose.crossheadPin.y - l::kCrossheadHalfHeight, l::kGlandBottom + 4.0);
        EXPECT_LE(pose.crossheadPin.y + l::kCrossheadHalfHeight, l::kGuideBottom);
        EXPECT_GE(pose.crossheadPin.y - l::kShoeHalfHeight, l::kGuideTop);
        const double sweep = crankTrain().crankRadius + l::kBigEndRadius;
        EXPECT_LE(sweep, l::kCrankcaseHalfWidth);
        EXPECT_LE(pose.crankCentre.y + sweep, l::kOilLevel);
        EXPECT_LE(pose.crankCentre.y + l::kCounterweightRadius, l::kOilLevel);
    }
}

} // namespace
} // namespace frames_test
