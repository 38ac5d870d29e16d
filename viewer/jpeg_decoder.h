#pragma once

// Decoding of the image holders' JPEG files into 32-bit pictures that Qt can
// paint without conversion.

#include "picture.h"
#include "window_description.h"

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace gelmor {

constexpr int kFrameWidth = 1000;
constexpr int kFrameHeight = 640;

// A JPEG file that cannot be decoded, or that is not a three-component
// picture of the expected size.
class JpegDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decodes one baseline JPEG with three colour components straight into a
// picture's 0xFFRRGGBB pixels. Throws JpegDecodeError on any fault, and when
// the picture is not `width` x `height`.
PictureRef DecodeJpeg(std::span<const std::uint8_t> jpeg, int width, int height);

using HolderJpegs = std::array<std::span<const std::uint8_t>, kHolderCount>;
using HolderPictures = std::array<PictureRef, kHolderCount>;

// Decodes every holder's frame on worker threads, so that the work overlaps
// whatever the caller does meanwhile (the program builds its QApplication).
// The JPEG bytes must stay alive until join() has returned.
class ParallelFrameDecoding {
public:
    // `threads` 0 leaves two cores to the window's start-up and the display
    // server, whose work the first frame waits for as much as for the
    // decoding, and uses the rest.
    explicit ParallelFrameDecoding(const HolderJpegs& jpegs, unsigned threads = 0);
    ~ParallelFrameDecoding();

    ParallelFrameDecoding(const ParallelFrameDecoding&) = delete;
    ParallelFrameDecoding& operator=(const ParallelFrameDecoding&) = delete;

    // Waits for every frame. Throws JpegDecodeError naming the lowest-numbered
    // holder whose picture failed.
    HolderPictures join();

private:
    void waitForWorkers();

    HolderJpegs jpegs_;
    HolderPictures pictures_{};
    std::array<std::string, kHolderCount> errors_{};
    std::vector<std::thread> workers_;
};

} // namespace gelmor
