#pragma once

// Small conforming JPEG files made with libjpeg, so the description can be
// written and read before (and independently of) the real frames.

#include <cstdint>
#include <vector>

namespace gelmor::test {

// A baseline JPEG of the given size whose pixels depend on `seed`.
std::vector<std::uint8_t> MakeJpeg(int width, int height, int seed);

// 32 distinct pictures; element k - 1 is meant for holder `Image`k.
std::vector<std::vector<std::uint8_t>> MakeFramePictures();

} // namespace gelmor::test
