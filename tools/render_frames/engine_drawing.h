#pragma once

#include <QImage>
#include <QRect>

#include <vector>

namespace frames {

// The two frame sets show the same phases; the second draws the skirts in.
enum class SkirtView { Hidden, Shown };

// Draws one phase on a fresh white 1000 x 640 picture.
QImage renderFrame(int phase, SkirtView skirts);

// The rectangles, one per cylinder, outside which the two views of a phase
// are pixel for pixel the same.
std::vector<QRect> skirtRegions(int phase);

} // namespace frames
