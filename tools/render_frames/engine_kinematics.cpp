#include "engine_kinematics.h"

#include <cmath>

namespace frames {

const CrankTrain& crankTrain()
{
    static const CrankTrain train;
    return train;
}

double crankAngle(int phase, int cylinder)
{
    // Wrap the phase so that phase 16 is phase 0 exactly, not 360 degrees
    // that only round to the same picture.
    const int wrapped = ((phase % kPhaseCount) + kPhaseCount) % kPhaseCount;
    const double step = 2.0 * kPi / kPhaseCount;
    return wrapped * step + (cylinder == 0 ? 0.0 : kPi);
}

double crossheadPinHeight(double theta, const CrankTrain& train)
{
    const double r = train.crankRadius;
    const double L = train.rodLength;
    const double sinTheta = std::sin(theta);
    return r * std::cos(theta) + std::sqrt(L * L - r * r * sinTheta * sinTheta);
}

CylinderPose cylinderPose(int phase, int cylinder, const CrankTrain& train)
{
    CylinderPose pose;
    pose.theta = crankAngle(phase, cylinder);
    const double x = train.cylinderX[static_cast<std::size_t>(cylinder)];
    pose.crankCentre = {x, train.crankCentreY};
    // Clockwise on screen: at a quarter turn the pin is to the right.
    pose.crankPin = {x + train.crankRadius * std::sin(pose.theta),
                     train.crankCentreY - train.crankRadius * std::cos(pose.theta)};
    pose.crossheadPin = {x, train.crankCentreY - crossheadPinHeight(pose.theta, train)};
    pose.crownTopY = pose.crossheadPin.y - train.pinToCrownTop;
    pose.rodAngle = std::atan2(pose.crankPin.x - pose.crossheadPin.x,
                               pose.crankPin.y - pose.crossheadPin.y);
    return pose;
}

} // namespace frames
