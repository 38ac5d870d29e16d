#pragma once

#include "jpeg_decoder.h"
#include "test_jpeg.h"
#include "window_description.h"

#include <array>
#include <cstdint>
#include <vector>

namespace gelmor::test {

// A frame-sized JPEG of one flat colour.
std::vector<std::uint8_t> FlatFrameJpeg(Rgb colour);

// A description with the window's stored values and 32 holders, each holding
// a flat frame whose colour encodes its holder number (see HolderColour).
struct HandBuiltDescription {
    std::array<std::vector<std::uint8_t>, kHolderCount> jpegs;
    WindowDescription description;
};
HandBuiltDescription MakeDescription();

// The colour that holder k (1 to 32) is painted in by MakeDescription.
Rgb HolderColour(int holder);

} // namespace gelmor::test
