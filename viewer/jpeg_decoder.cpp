#include "jpeg_decoder.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <string>

#include <jpeglib.h>

namespace gelmor {

namespace {

// libjpeg reports fatal errors through error_exit, which must not return.
// Jumping back keeps C++ exceptions from unwinding through C frames.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

extern "C" void OnJpegError(j_common_ptr info)
{
    auto* manager = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

// Warnings (a file cut short, stray bytes) are counted, not printed; the
// caller refuses a picture that raised any.
extern "C" void OnJpegWarning(j_common_ptr info, int level)
{
    if (level < 0)
        ++info->err->num_warnings;
}

// On a little-endian machine the bytes B, G, R, X are the word 0xXXRRGGBB;
// libjpeg-turbo writes 0xFF into X, which gives Qt's RGB32 layout directly.
constexpr J_COLOR_SPACE kNativeRgb32 =
    (std::endian::native == std::endian::little) ? JCS_EXT_BGRX : JCS_EXT_XRGB;

// Everything that the decode below creates before setjmp, so that a longjmp
// out of libjpeg loses nothing that needs a destructor.
struct DecodeState {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    std::uint32_t* pixels = nullptr;
    bool created = false;
    ~DecodeState()
    {
        if (created)
            jpeg_destroy_decompress(&info);
    }
};

std::string Describe(int width, int height, int components)
{
    return std::to_string(width) + " x " + std::to_string(height) + " pixels with " +
           std::to_string(components) + " components";
}

// Returns an empty string on success, else what went wrong. No C++ object
// with a destructor lives in this frame across setjmp.
std::string DecodeInto(DecodeState& state, std::span<const std::uint8_t> jpeg, int width, int height)
{
    state.info.err = jpeg_std_error(&state.errors.base);
    state.errors.base.error_exit = OnJpegError;
    state.errors.base.emit_message = OnJpegWarning;
    if (setjmp(state.errors.jump))
        return state.errors.message;

    jpeg_create_decompress(&state.info);
    state.created = true;
    // jpeg_mem_src takes a non-const pointer but only reads through it.
    jpeg_mem_src(&state.info, const_cast<unsigned char*>(jpeg.data()),
                 static_cast<unsigned long>(jpeg.size()));
    jpeg_read_header(&state.info, TRUE);
    if (state.info.num_components != 3 || static_cast<int>(state.info.image_width) != width ||
        static_cast<int>(state.info.image_height) != height)
        return "the picture is " +
               Describe(static_cast<int>(state.info.image_width),
                        static_cast<int>(state.info.image_height), state.info.num_components) +
               ", expected " + Describe(width, height, 3);

    state.info.out_color_space = kNativeRgb32;
    jpeg_start_decompress(&state.info);
    if (state.info.output_components != 4)
        return "the decoder gave no 32-bit output";

    // Rows go straight into the picture's own pixels, as many as the decoder
    // produces per call (one MCU row), so nothing is copied afterwards.
    auto* bytes = reinterpret_cast<JSAMPLE*>(state.pixels);
    const std::size_t stride = static_cast<std::size_t>(width) * 4u;
    constexpr JDIMENSION kMaxRowsPerCall = 16;
    JSAMPROW rows[kMaxRowsPerCall];
    while (state.info.output_scanline < state.info.output_height) {
        const JDIMENSION first = state.info.output_scanline;
        const JDIMENSION count = std::min<JDIMENSION>(
            {kMaxRowsPerCall, static_cast<JDIMENSION>(state.info.rec_outbuf_height),
             state.info.output_height - first});
        for (JDIMENSION r = 0; r < count; ++r)
            rows[r] = bytes + (first + r) * stride;
        if (jpeg_read_scanlines(&state.info, rows, count) == 0)
            return "the decoder made no progress";
    }
    jpeg_finish_decompress(&state.info);
    // A file cut short decodes with gray fill and a warning; refuse it.
    if (state.errors.base.num_warnings != 0)
        return "the JPEG data is damaged or cut short";
    return {};
}

} // namespace

void DecodeJpegInto(std::span<const std::uint8_t> jpeg, int width, int height, std::span<std::uint32_t> pixels)
{
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        throw JpegDecodeError("the pixel block does not fit the picture size");
    if (jpeg.empty())
        throw JpegDecodeError("the JPEG file is empty");
    DecodeState state;
    state.pixels = pixels.data();
    const std::string error = DecodeInto(state, jpeg, width, height);
    if (!error.empty())
        throw JpegDecodeError(error);
}

PictureRef DecodeJpeg(std::span<const std::uint8_t> jpeg, int width, int height)
{
    if (width <= 0 || height <= 0)
        throw JpegDecodeError("the picture size is not positive");
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    auto picture = std::make_shared<Picture>();
    picture->width = width;
    picture->height = height;
    picture->pixels = std::make_shared_for_overwrite<std::uint32_t[]>(count);
    DecodeJpegInto(jpeg, width, height, {picture->pixels.get(), count});
    return picture;
}

} // namespace gelmor
