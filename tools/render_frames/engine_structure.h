#pragma once

#include <QPainter>

namespace frames {

// The fixed engine cut through its cylinder axes: bedplate, frame, cylinder
// block and heads, liners, guides, rod glands and main bearings, with the
// cooling water and lubricating oil where they lie.
void drawFixedStructure(QPainter& painter);

// Chain lines through the cylinder axes and the crankshaft axis, drawn over
// everything as on a drawing board.
void drawCentreLines(QPainter& painter);

} // namespace frames
