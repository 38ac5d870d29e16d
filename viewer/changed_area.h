#pragma once

// Where one picture differs from another, so that a repaint can touch only the
// pixels that change: consecutive frames of the cycle differ in the moving
// parts alone, a small share of the picture.

#include "picture.h"

#include <QRect>
#include <QRegion>

namespace gelmor {

// The rows of a picture are grouped in bands of this height, and the changed
// area is a few rectangles per band: close to the pixels that differ, without
// a rectangle for every row.
constexpr int kChangedAreaBandRows = 32;

// Within a band, changed columns closer together than this share one
// rectangle; farther apart (the two cylinders, with the still frame between
// them), each run of them has its own, which leaves the unchanged columns
// between out of the repaint.
constexpr int kChangedAreaLargestGap = 64;

// The pixels at which `to` differs from `from`, both drawn at the origin,
// within `area` (the whole surface they are drawn on). Empty when the two show
// the same pixels; all of `area` when either is missing or their sizes differ.
QRegion ChangedArea(const Picture* from, const Picture* to, const QRect& area);

} // namespace gelmor
