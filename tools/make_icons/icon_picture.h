#pragma once

// The icon's picture: a small window with a title bar and a close box, drawn
// pixel by pixel so that every run gives the same bytes.

#include <array>
#include <cstdint>
#include <vector>

namespace make_icons {

// What each pixel shows; the colour depends on the image's palette.
enum class Part : std::uint8_t { Outside, Outline, TitleBar, CloseBox, Client };

struct PartGrid {
    int size = 0;              // width and height in pixels
    std::vector<Part> parts;   // row by row, top row first

    Part at(int x, int y) const { return parts[static_cast<std::size_t>(y * size + x)]; }
};

// The picture at 16 or 32 pixels square.
PartGrid DrawWindowPicture(int size);

// The standard 16-colour palette, as 0xRRGGBB, in its usual order.
extern const std::array<std::uint32_t, 16> kStandardPalette;

// Palette indices for each part. Outside pixels are masked off, so their
// index only needs to be the one the mask convention expects (0).
std::uint8_t TwoColourIndex(Part part);      // into {black, white}
std::uint8_t SixteenColourIndex(Part part);  // into kStandardPalette

} // namespace make_icons
