#pragma once

// Reads the paletted images of an .ico file: the layout the program's own
// icon uses (1, 4 or 8 bits per pixel with an AND mask). Every length and
// offset is checked against the bytes before it is used.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace gelmor {

struct IconImage {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;  // of the colour bits: 1, 4 or 8
    int colourCount = 0;   // as the directory states it (0 for 256 or more)
    // Top row first, 0xAARRGGBB; masked pixels are 0 (fully transparent).
    std::vector<std::uint32_t> argb;
};

class IconFileError : public std::runtime_error {
public:
    IconFileError(std::size_t offset, const std::string& what);
    std::size_t offset() const { return offset_; }

private:
    std::size_t offset_;
};

// The images in directory order. Throws IconFileError for anything that is
// not a well-formed paletted icon file.
std::vector<IconImage> ReadIconFile(std::span<const std::uint8_t> bytes);

} // namespace gelmor
