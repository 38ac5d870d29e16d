/*
 * Encodes a QImage to JPEG bytes in memory with libjpeg, fixing every setting so each frame is
 * compressed the same way; fatal library errors come back through the trap as a false return.
 */
#include "jpeg_frame_writer.h"

#include "jpeg_error_trap.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace frames {
namespace {

// Everything that shapes the file's bytes is set here, explicitly, rather
// than trusted to the library's defaults.
void configure(jpeg_compress_struct& cinfo)
{
    // Defaults come first since they overwrite the settings below; the colourspace call then
    // resets the components, so the sampling factors must follow it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_colorspace(&cinfo, JCS_YCbCr);
    jpeg_set_quality(&cinfo, 97, TRUE);

    // Luma at 2x2 against chroma at 1x1 gives 4:2:0.
    cinfo.comp_info[0].h_samp_factor = 2;
    cinfo.comp_info[0].v_samp_factor = 2;
    cinfo.comp_info[1].h_samp_factor = 1;
    cinfo.comp_info[1].v_samp_factor = 1;
    cinfo.comp_info[2].h_samp_factor = 1;
    cinfo.comp_info[2].v_samp_factor = 1;

    cinfo.optimize_coding = FALSE;
    cinfo.arith_code = FALSE;
    cinfo.restart_interval = 0;
    cinfo.restart_in_rows = 0;
    cinfo.smoothing_factor = 0;
    cinfo.dct_method = JDCT_ISLOW;

    // The default density is a 1:1 pixel ratio with no unit.
    cinfo.write_JFIF_header = TRUE;
    cinfo.JFIF_major_version = 1;
    cinfo.JFIF_minor_version = 1;
    // Unit 1 makes the density dots per inch.
    cinfo.density_unit = 1;
    cinfo.X_density = 100;
    cinfo.Y_density = 100;
    cinfo.write_Adobe_marker = FALSE;
}

} // namespace

bool encodeFrameJpeg(const QImage& image, std::vector<unsigned char>& out, std::string& error)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        error = "empty picture";
        return false;
    }
    // RGB888 rows are three bytes per pixel, matching input_components and JCS_RGB.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);

    jpeg_compress_struct cinfo;
    JpegErrorTrap trap;
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = trap.install();

    unsigned char* buffer = nullptr;
    unsigned long size = 0;

    // setjmp returns nonzero when the trap's longjmp fires; the message is kept and the compressor
    // and memory buffer are released.
    if (setjmp(trap.jump)) {
        error = trap.message;
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        return false;
    }

    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(rgb.width());
    cinfo.image_height = static_cast<JDIMENSION>(rgb.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    configure(cinfo);

    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg's row type is non-const; it only reads the row.
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(static_cast<int>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);

    // The buffer from jpeg_mem_dest is malloc'd by libjpeg, so it is copied out and then freed.
    out.assign(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return true;
}

} // namespace frames
