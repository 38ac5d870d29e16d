#pragma once

#include <array>

// The crank mechanism of one cylinder, in picture pixels with y growing
// downward. Everything that moves is a pure function of the crank angle, so
// a phase can be drawn on its own and the cycle closes exactly.
namespace frames {

inline constexpr int kPhaseCount = 16;
inline constexpr int kCylinderCount = 2;
inline constexpr double kPi = 3.14159265358979323846;

struct Point {
    double x = 0.0;
    double y = 0.0;
};

// Fixed dimensions of the crank train. The connecting rod is four crank radii
// long, a usual ratio for a slow crosshead engine.
struct CrankTrain {
    double crankRadius = 46.0;
    double rodLength = 184.0;
    // Crank centre height in the picture; the cylinders stand above it.
    double crankCentreY = 526.0;
    // Distance from the crosshead pin up to the piston crown's top face; the
    // piston, its rod and the crosshead move as one body.
    double pinToCrownTop = 234.0;
    std::array<double, kCylinderCount> cylinderX{400.0, 600.0};
};

const CrankTrain& crankTrain();

// Crank angle in radians of a cylinder at a phase, measured from top dead
// centre in the direction of rotation (clockwise as drawn). The second throw
// trails the first by half a turn.
double crankAngle(int phase, int cylinder);

// Height of the crosshead pin above the crank centre:
// s = r cos(theta) + sqrt(L^2 - r^2 sin^2(theta)).
double crossheadPinHeight(double theta, const CrankTrain& train = crankTrain());

struct CylinderPose {
    double theta = 0.0;
    Point crankCentre;
    Point crankPin;
    Point crossheadPin;
    double crownTopY = 0.0;
    // Angle of the connecting rod from the vertical, positive when its lower
    // end lies to the right of its upper end.
    double rodAngle = 0.0;
};

CylinderPose cylinderPose(int phase, int cylinder, const CrankTrain& train = crankTrain());

} // namespace frames
