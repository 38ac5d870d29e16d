#pragma once

// Writes paletted icon images in the .ico layout: a directory, then each image
// as a bitmap header, its palette, the colour bits and the transparency mask.

#include "icon_picture.h"

#include <cstdint>
#include <vector>

namespace make_icons {

struct PalettedImage {
    PartGrid picture;
    int bitsPerPixel = 0;                 // 1 or 4
    std::vector<std::uint32_t> palette;   // 0xRRGGBB, 2 or 16 entries
    std::uint8_t (*indexOf)(Part) = nullptr;
};

std::vector<std::uint8_t> WriteIconFile(const std::vector<PalettedImage>& images);

} // namespace make_icons
