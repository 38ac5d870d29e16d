#pragma once

#include "engine_kinematics.h"

// Fixed dimensions of the engine in picture pixels. Horizontal measures are
// offsets from a cylinder's axis; vertical ones are picture rows. They are
// chosen around the crank train so that every moving part clears the fixed
// ones at every phase: the crown stops just short of the cylinder head at top
// dead centre, the skirt stays inside the liner at bottom dead centre, and the
// crosshead runs on its guides clear of the rod gland above it.
namespace frames::layout {

inline constexpr int kFrameWidth = 1000;
inline constexpr int kFrameHeight = 640;

// Cylinder head and liner.
inline constexpr double kHeadTop = 24.0;
inline constexpr double kFiringFace = 56.0;
inline constexpr double kHeadHalfWidth = 80.0;
inline constexpr double kBoreRadius = 39.0;
inline constexpr double kLinerOuter = 46.0;
inline constexpr double kLinerFlangeOuter = 54.0;
inline constexpr double kLinerFlangeBottom = 64.0;
inline constexpr double kLinerBottom = 216.0;
inline constexpr double kWaterOuter = 58.0;
inline constexpr double kWaterTop = 74.0;
inline constexpr double kWaterBottom = 200.0;

// Scavenge space, diaphragm and rod gland.
inline constexpr double kScavengeHalfWidth = 68.0;
inline constexpr double kDiaphragmTop = 238.0;
inline constexpr double kDiaphragmBottom = 250.0;
inline constexpr double kGlandFlangeTop = 230.0;
inline constexpr double kGlandFlangeHalfWidth = 30.0;
inline constexpr double kGlandBodyHalfWidth = 22.0;
inline constexpr double kGlandBottom = 260.0;

// Crosshead guides and crankcase.
inline constexpr double kGuideFace = 46.0;
inline constexpr double kGuideBack = 54.0;
inline constexpr double kGuideTop = 256.0;
inline constexpr double kGuideBottom = 430.0;
inline constexpr double kGuideSpaceBottom = 436.0;
inline constexpr double kCrankcaseHalfWidth = 88.0;
inline constexpr double kCrankcaseFloor = 604.0;
inline constexpr double kOilLevel = 600.0;
inline constexpr double kEngineHalfSpan = 180.0;   // frame sides, from mid-engine
inline constexpr double kBedplateHalfSpan = 200.0;
inline constexpr double kBedplateBottom = 620.0;
inline constexpr double kFootHalfSpan = 236.0;
inline constexpr double kFootTop = 596.0;
inline constexpr double kFoundationBottom = 630.0;
inline constexpr double kHeadStudOffset = 69.0;

// Main bearing.
inline constexpr double kJournalRadius = 18.5;
inline constexpr double kMainShellInner = 20.0;
inline constexpr double kMainShellOuter = 23.5;
inline constexpr double kPedestalHalfWidth = 36.0;

// Piston: crown with ring belt, then the skirt below it.
inline constexpr double kPistonRadius = 38.0;
inline constexpr double kSkirtRadius = 37.5;
inline constexpr double kRingBeltHeight = 34.0;
inline constexpr double kSkirtHeight = 22.0;
inline constexpr double kRodRadius = 8.0;
inline constexpr double kRodFlangeRadius = 17.0;
inline constexpr double kRodFlangeHeight = 6.0;

// Crosshead, relative to its pin.
inline constexpr double kCrossheadHalfWidth = 30.0;
inline constexpr double kCrossheadHalfHeight = 26.0;
inline constexpr double kShoeHalfHeight = 22.0;
inline constexpr double kShoeMetal = 3.0;
inline constexpr double kCrossheadPinRadius = 12.0;

// Connecting rod and crank.
inline constexpr double kSmallEndRadius = 20.0;
inline constexpr double kCrankPinRadius = 14.0;
inline constexpr double kBigEndShellOuter = 18.0;
inline constexpr double kBigEndRadius = 26.0;
inline constexpr double kWebHubRadius = 27.0;
inline constexpr double kWebPinBossRadius = 23.0;
inline constexpr double kCounterweightRadius = 62.0;

} // namespace frames::layout
