#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reading the frame files back in the tests: the marker segments as they
// stand in the file, and the decoded pixels.
namespace frames_test {

using Bytes = std::vector<std::uint8_t>;

bool readWholeFile(const std::string& path, Bytes& out);

struct Segment {
    std::uint8_t marker = 0;   // the byte after 0xFF
    Bytes payload;             // without the marker and the length field
};

struct JpegLayout {
    std::vector<Segment> segments;   // from the one after SOI up to and including SOS
    std::size_t entropyBegin = 0;    // first byte after the SOS segment
    std::size_t entropyEnd = 0;      // first byte of the first marker after it
};

// Splits a file into its segments up to SOS, then walks the entropy-coded
// data to the first marker in it. Every length is checked before it is used;
// a file that ends early or is malformed gives false and a reason.
bool splitJpeg(const Bytes& file, JpegLayout& layout, std::string& error);

struct RgbImage {
    int width = 0;
    int height = 0;
    Bytes pixels;   // packed RGB
};

bool decodeJpeg(const Bytes& file, RgbImage& image, std::string& error);

} // namespace frames_test
