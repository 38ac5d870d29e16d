/*
 * Builds the hand-built description for the tests: the window's stored position, sizes, scales,
 * caption and timer interval, with kHolderCount flat frames. Each frame is coloured by its holder
 * number, so a decoded picture shows which holder it came from.
 */
#include "hand_built_description.h"

namespace gelmor::test {

std::vector<std::uint8_t> FlatFrameJpeg(Rgb colour)
{
    return EncodeJpeg(kFrameWidth, kFrameHeight, 3, [colour](int, int) { return colour; });
}

// Holder 1 gives {7, 248, 128} and holder 32 gives {224, 31, 128}; numbers past 36 would wrap past
// 255.
Rgb HolderColour(int holder)
{
    // Steps of 7 stay far apart after JPEG rounding.
    return {static_cast<std::uint8_t>(holder * 7), static_cast<std::uint8_t>(255 - holder * 7), 128};
}

HandBuiltDescription MakeDescription()
{
    HandBuiltDescription built;
    WindowDescription& d = built.description;
    d.formName = "Gelmor";
    d.caption = "           Gelmor full-crosshead design (lubricant control)       Both piston skirts "
                "(press the SpaceBar key to unhide) are rid of thrust loads         Use: . , / mouse"
                "        ESC to Quit";
    d.clientLeft = 45;
    d.clientTop = 435;
    d.clientWidth = 15030;
    d.clientHeight = 9645;
    d.pictureWidth = 15030;
    d.pictureHeight = 11520;
    d.scaleWidth = 14.882728f;
    d.scaleHeight = 29.84375f;
    d.timerInterval = 50;
    for (int k = 1; k <= kHolderCount; ++k) {
        built.jpegs[k - 1] = FlatFrameJpeg(HolderColour(k));
        // built.jpegs owns each holder's bytes, and the description's holder entry is given those
        // bytes.
        d.holderJpeg[k - 1] = built.jpegs[k - 1];
        // Every holder covers the same rectangle.
        d.holderRect[k - 1] = {0, 0, 15000, 9600};
    }
    return built;
}

} // namespace gelmor::test
