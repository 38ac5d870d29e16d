/*
 * Makes the small JPEG files the description tests write and read. MakeJpeg computes each pixel
 * from its position and the seed and passes the result to EncodeJpeg. MakeFramePictures makes 32
 * of them with seed k and width 8 + k, so the files differ in content and size.
 */
#include "jpeg_fixture.h"

#include "test_jpeg.h"

namespace gelmor::test {

std::vector<std::uint8_t> MakeJpeg(int width, int height, int seed)
{
    return EncodeJpeg(width, height, 3, [seed](int x, int y) {
        // The uint8_t casts wrap modulo 256; for seed 1 and x 10, red is 37 + 50 = 87.
        return Rgb{static_cast<std::uint8_t>(seed * 37 + x * 5), static_cast<std::uint8_t>(seed * 11 + y * 7),
                   static_cast<std::uint8_t>((x ^ y) * 3 + seed)};
    }, 90);
}

std::vector<std::vector<std::uint8_t>> MakeFramePictures()
{
    std::vector<std::vector<std::uint8_t>> pictures;
    for (int k = 1; k <= 32; ++k)
        pictures.push_back(MakeJpeg(8 + k, 8, k)); // widths differ, so sizes do
    return pictures;
}

} // namespace gelmor::test
