#pragma once

#include "engine_kinematics.h"

#include <QPainter>
#include <QPainterPath>

namespace frames {

// The running gear of one cylinder at one pose, each part a separate call so
// the composition decides what lies in front of what.
void drawCrankThrow(QPainter& painter, const CylinderPose& pose);
void drawCrosshead(QPainter& painter, const CylinderPose& pose);
void drawPistonRod(QPainter& painter, const CylinderPose& pose);
void drawPistonCrown(QPainter& painter, const CylinderPose& pose);
void drawPistonSkirt(QPainter& painter, const CylinderPose& pose);
void drawConnectingRod(QPainter& painter, const CylinderPose& pose);

// The skirt's outline, hung below the ring belt.
QPainterPath pistonSkirtShape(const CylinderPose& pose);

// How far the skirt's drawing reaches beyond its outline: half the outline
// pen and a pixel of antialiasing.
double pistonSkirtInkReach();

} // namespace frames
