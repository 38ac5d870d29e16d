#include "jpeg_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <stdexcept>

namespace gelmor::test {

std::vector<std::uint8_t> MakeJpeg(int width, int height, int seed)
{
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        for (int x = 0; x < width; ++x) {
            int y = static_cast<int>(cinfo.next_scanline);
            row[3 * x + 0] = static_cast<unsigned char>(seed * 37 + x * 5);
            row[3 * x + 1] = static_cast<unsigned char>(seed * 11 + y * 7);
            row[3 * x + 2] = static_cast<unsigned char>((x ^ y) * 3 + seed);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

std::vector<std::vector<std::uint8_t>> MakeFramePictures()
{
    std::vector<std::vector<std::uint8_t>> pictures;
    for (int k = 1; k <= 32; ++k)
        pictures.push_back(MakeJpeg(8 + k, 8, k)); // widths differ, so sizes do
    return pictures;
}

} // namespace gelmor::test
