/*
 * Encodes synthetic JPEGs with libjpeg and builds the flat frames and the hand-built description
 * from them. EncodeJpeg asks a callback for the colour of each pixel, fills one row, and passes it
 * to the compressor. The output goes to a memory buffer that libjpeg allocates, and this is copied
 * into a vector and freed. FlatFrameJpeg, HolderColour and MakeDescription build on it the same
 * way as in hand_built_description.cpp.
 */
#include "test_jpeg.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>

namespace gelmor::test {

std::vector<std::uint8_t> EncodeJpeg(int width, int height, int components,
                                     const std::function<Rgb(int x, int y)>& colour)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The standard error handler prints a message and exits the process on a libjpeg error, so a
    // bad size or component count ends the test run instead of throwing.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);

    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg sets buffer and size while it writes, up to jpeg_finish_compress; both must stay
    // alive until then.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    // Only 1 and 3 components are expected: one means greyscale, and every other count is labelled
    // RGB.
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so it must come after the colour space is set.
    jpeg_set_defaults(&info);
    // High quality keeps the decoded colours close to those given, as the decode tests'
    // per-channel tolerances expect.
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);

    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * static_cast<std::size_t>(components));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = colour(x, y);
            JSAMPLE* px = &row[static_cast<std::size_t>(x) * static_cast<std::size_t>(components)];
            if (components == 1) {
                // Greyscale frames take only the green channel of each colour.
                px[0] = c.g;
            } else {
                px[0] = c.r;
                px[1] = c.g;
                px[2] = c.b;
            }
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);

    // The bytes are copied out, and the buffer is released with free because jpeg_mem_dest
    // allocates it with malloc.
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

std::vector<std::uint8_t> FlatFrameJpeg(Rgb colour)
{
    return EncodeJpeg(kFrameWidth, kFrameHeight, 3, [colour](int, int) { return colour; });
}

Rgb HolderColour(int holder)
{
    // Steps of 7 stay far apart after JPEG rounding.
    return {static_cast<std::uint8_t>(holder * 7), static_cast<std::uint8_t>(255 - holder * 7), 128};
}

HandBuiltDescription MakeDescription()
{
    HandBuiltDescription built;
    WindowDescription& d = built.description;
    d.formName = "Gelmor";
    d.caption = "           Gelmor full-crosshead design (lubricant control)       Both piston skirts "
                "(press the SpaceBar key to unhide) are rid of thrust loads         Use: . , / mouse"
                "        ESC to Quit";
    d.clientLeft = 45;
    d.clientTop = 435;
    d.clientWidth = 15030;
    d.clientHeight = 9645;
    d.pictureWidth = 15030;
    d.pictureHeight = 11520;
    d.scaleWidth = 14.882728f;
    d.scaleHeight = 29.84375f;
    d.timerInterval = 50;
    for (int k = 1; k <= kHolderCount; ++k) {
        built.jpegs[k - 1] = FlatFrameJpeg(HolderColour(k));
        d.holderJpeg[k - 1] = built.jpegs[k - 1];
        d.holderRect[k - 1] = {0, 0, 15000, 9600};
    }
    return built;
}

} // namespace gelmor::test
