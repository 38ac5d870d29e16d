#pragma once

// Decoding of the image holders' JPEG files into 32-bit pictures that Qt can
// paint without conversion.

#include "picture.h"

#include <cstdint>
#include <span>
#include <stdexcept>

namespace gelmor {

constexpr int kFrameWidth = 1000;
constexpr int kFrameHeight = 640;

// A JPEG file that cannot be decoded, or that is not a three-component
// picture of the expected size.
class JpegDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decodes one baseline JPEG with three colour components straight into
// `pixels` (0xFFRRGGBB, `width` x `height` of them, rows packed). Throws
// JpegDecodeError on any fault, and when the picture is not `width` x
// `height`; the pixels are then partly written.
void DecodeJpegInto(std::span<const std::uint8_t> jpeg, int width, int height, std::span<std::uint32_t> pixels);

// The same into a picture of its own.
PictureRef DecodeJpeg(std::span<const std::uint8_t> jpeg, int width, int height);

} // namespace gelmor
