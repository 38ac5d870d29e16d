#include "icon_picture.h"

#include <stdexcept>

namespace make_icons {

namespace {

// Where the parts lie, in pixels, edges inclusive. The 16-pixel picture is not
// a scaled-down 32: at that size every row counts, so each is laid out by hand.
struct Layout {
    int left, top, right, bottom;             // the window's outline
    int titleBottom;                          // last row of the title bar
    int boxLeft, boxTop, boxRight, boxBottom; // the close box in the title bar
};

constexpr Layout kLayout32{1, 3, 30, 28, 9, 24, 5, 28, 8};
constexpr Layout kLayout16{0, 1, 15, 14, 4, 11, 3, 13, 3};

} // namespace

PartGrid DrawWindowPicture(int size)
{
    if (size != 16 && size != 32)
        throw std::invalid_argument("the icon is drawn at 16 or 32 pixels only");
    const Layout& l = size == 32 ? kLayout32 : kLayout16;

    PartGrid grid;
    grid.size = size;
    grid.parts.assign(static_cast<std::size_t>(size * size), Part::Outside);
    for (int y = l.top; y <= l.bottom; ++y) {
        for (int x = l.left; x <= l.right; ++x) {
            Part part = Part::Client;
            // The row under the title bar is outline too: it parts the title
            // bar from the client area, which matters most in two colours.
            if (x == l.left || x == l.right || y == l.top || y == l.bottom || y == l.titleBottom + 1)
                part = Part::Outline;
            else if (y <= l.titleBottom)
                part = (x >= l.boxLeft && x <= l.boxRight && y >= l.boxTop && y <= l.boxBottom)
                           ? Part::CloseBox
                           : Part::TitleBar;
            grid.parts[static_cast<std::size_t>(y * size + x)] = part;
        }
    }
    return grid;
}

const std::array<std::uint32_t, 16> kStandardPalette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

std::uint8_t TwoColourIndex(Part part)
{
    switch (part) {
    case Part::Outline:
    case Part::TitleBar:
        return 0;  // black
    case Part::CloseBox:
    case Part::Client:
        return 1;  // white
    case Part::Outside:
        break;
    }
    return 0;
}

std::uint8_t SixteenColourIndex(Part part)
{
    switch (part) {
    case Part::Outline:
        return 0;   // black
    case Part::TitleBar:
        return 4;   // navy
    case Part::CloseBox:
        return 7;   // silver
    case Part::Client:
        return 15;  // white
    case Part::Outside:
        break;
    }
    return 0;
}

} // namespace make_icons
