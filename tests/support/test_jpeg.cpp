/*
 * Builds a JPEG in memory with libjpeg from a per-pixel colour callback, as grey when components
 * is 1 and as RGB otherwise, and returns its bytes.
 */
#include "test_jpeg.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace gelmor::test {

std::vector<std::uint8_t> EncodeJpeg(int width, int height, int components,
                                     const std::function<Rgb(int x, int y)>& colour, int quality)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // libjpeg's standard error handler ends the process on a fatal error, so nothing here checks
    // for failure.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);

    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // The library allocates and grows this buffer itself and sets size when compression finishes,
    // which is why it is freed with std::free below.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the colour space, so that has to be set first.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);

    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * static_cast<std::size_t>(components));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Rgb c = colour(x, y);
            JSAMPLE* px = &row[static_cast<std::size_t>(x) * static_cast<std::size_t>(components)];
            if (components == 1) {
                // Grey output takes only the green channel of the callback's colour.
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

    // The bytes are copied out before the library's buffer is released.
    std::vector<std::uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

} // namespace gelmor::test
