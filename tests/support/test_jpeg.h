#pragma once

// Small JPEG files made with libjpeg, for tests that need pictures of a known
// size and content without the real frames.

#include <cstdint>
#include <functional>
#include <vector>

namespace gelmor::test {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

// Encodes a baseline JPEG whose pixel (x, y) is colour(x, y). `components` 1
// gives a grey picture (the green value), 3 a colour one.
std::vector<std::uint8_t> EncodeJpeg(int width, int height, int components,
                                     const std::function<Rgb(int x, int y)>& colour, int quality = 95);

} // namespace gelmor::test
