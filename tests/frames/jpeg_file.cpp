/*
 * Reads a frame file into memory, splits it into its marker segments up to SOS, finds where the
 * entropy-coded data ends, and decodes the file to packed RGB with libjpeg. splitJpeg does every
 * header read through Cursor, which refuses any read that would run past the buffer. decodeJpeg
 * sends libjpeg errors to a trap that jumps back to its setjmp point, where the error message is
 * returned.
 */
#include "jpeg_file.h"

#include "jpeg_error_trap.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include <jpeglib.h>

namespace frames_test {
namespace {

// One cursor over the file; every read checks the bytes are there.
class Cursor {
public:
    // Keeps a reference to data, so the buffer must outlive the cursor.
    explicit Cursor(const Bytes& data) : data_(data) {}

    std::size_t position() const { return pos_; }
    std::size_t remaining() const { return data_.size() - pos_; }

    bool byte(std::uint8_t& out)
    {
        if (remaining() < 1)
            return false;
        out = data_[pos_++];
        return true;
    }

    bool word(std::uint16_t& out)
    {
        if (remaining() < 2)
            return false;
        // Big-endian, as in JPEG length fields: bytes 0xFF 0xD8 give 0xFFD8.
        out = static_cast<std::uint16_t>((data_[pos_] << 8) | data_[pos_ + 1]);
        pos_ += 2;
        return true;
    }

    bool take(std::size_t count, Bytes& out)
    {
        if (remaining() < count)
            return false;
        out.assign(data_.begin() + static_cast<std::ptrdiff_t>(pos_),
                   data_.begin() + static_cast<std::ptrdiff_t>(pos_ + count));
        pos_ += count;
        return true;
    }

private:
    const Bytes& data_;
    std::size_t pos_ = 0;
};

} // namespace

bool readWholeFile(const std::string& path, Bytes& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reading to the end sets eofbit, which is expected, so only a hard read error counts as
    // failure.
    return !in.bad();
}

bool splitJpeg(const Bytes& file, JpegLayout& layout, std::string& error)
{
    Cursor cursor(file);
    std::uint16_t soi = 0;
    if (!cursor.word(soi) || soi != 0xFFD8) {
        error = "no SOI at the start";
        return false;
    }
    for (;;) {
        std::uint8_t lead = 0;
        Segment segment;
        std::uint16_t length = 0;
        if (!cursor.byte(lead) || !cursor.byte(segment.marker)) {
            error = "file ends before SOS";
            return false;
        }
        if (lead != 0xFF) {
            error = "expected a marker at offset " + std::to_string(cursor.position() - 2);
            return false;
        }
        // The length field counts its own two bytes, so a length of 0x0010 leaves 14 payload
        // bytes; a length below 2 is rejected before length - 2 could wrap.
        if (!cursor.word(length) || length < 2 || !cursor.take(length - 2u, segment.payload)) {
            error = "segment length runs past the end of the file";
            return false;
        }
        // Tested before the move, since segment is moved from on the next line.
        const bool isScan = segment.marker == 0xDA;
        layout.segments.push_back(std::move(segment));
        if (isScan)
            break;
    }
    layout.entropyBegin = cursor.position();
    // In the entropy-coded data an 0xFF is followed by 0x00 (a stuffed byte);
    // anything else is a marker and ends the data.
    std::size_t at = layout.entropyBegin;
    while (at < file.size()) {
        if (file[at] == 0xFF) {
            if (at + 1 >= file.size()) {
                error = "file ends inside a marker";
                return false;
            }
            // A pair such as FF D9 stops the walk, leaving entropyEnd on its 0xFF.
            if (file[at + 1] != 0x00)
                break;
            at += 2;
        } else {
            ++at;
        }
    }
    layout.entropyEnd = at;
    return true;
}

bool decodeJpeg(const Bytes& file, RgbImage& image, std::string& error)
{
    jpeg_decompress_struct cinfo;
    frames::JpegErrorTrap trap;
    // Zeroed so that a jump before jpeg_create_decompress finds an empty struct to destroy.
    std::memset(&cinfo, 0, sizeof cinfo);
    cinfo.err = trap.install();
    // Returns nonzero only when the trap jumps back after a libjpeg error.
    if (setjmp(trap.jump)) {
        error = trap.message;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&cinfo, TRUE);
    // Set after the header is read and before decompression starts, so libjpeg outputs RGB.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    image.width = static_cast<int>(cinfo.output_width);
    image.height = static_cast<int>(cinfo.output_height);
    const std::size_t stride = static_cast<std::size_t>(image.width) * 3u;
    image.pixels.assign(stride * static_cast<std::size_t>(image.height), 0);
    while (cinfo.output_scanline < cinfo.output_height) {
        // Points at the row for output_scanline; each call fills one line and advances it.
        JSAMPROW row = image.pixels.data() + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

} // namespace frames_test
