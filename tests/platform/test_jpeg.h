#pragma once

#include "jpeg_decoder.h"
#include "window_description.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace gelmor::test {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

// Encodes a baseline JPEG (quality 95) whose pixel (x, y) is colour(x, y).
// `components` 1 gives a grey picture, 3 a colour one.
std::vector<std::uint8_t> EncodeJpeg(int width, int height, int components,
                                     const std::function<Rgb(int x, int y)>& colour);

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
