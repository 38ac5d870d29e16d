#pragma once

// Decoding every image holder's frame at start-up, on all spare cores, while
// the window is being built.

#include "jpeg_decoder.h"
#include "window_description.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <sys/types.h>
#include <thread>

namespace gelmor {

using HolderJpegs = std::array<std::span<const std::uint8_t>, kHolderCount>;
using HolderPictures = std::array<PictureRef, kHolderCount>;

class FrameBlock;

// Decodes the 32 frames into one shared block of pixels. The work runs in a
// child process forked at construction: the window's start-up, in this
// process, then neither waits on the decoders' page faults nor has its own
// address-space changes held up by theirs. Where no process can be forked the
// same work runs on threads here (or, failing those, at once). The JPEG bytes
// must stay alive until join() has returned.
class ParallelFrameDecoding {
public:
    // `threads` 0 leaves two cores to the window's start-up and the display
    // server, whose work the first frame waits for as much as for the
    // decoding, and uses the rest.
    explicit ParallelFrameDecoding(const HolderJpegs& jpegs, unsigned threads = 0);
    ~ParallelFrameDecoding();

    ParallelFrameDecoding(const ParallelFrameDecoding&) = delete;
    ParallelFrameDecoding& operator=(const ParallelFrameDecoding&) = delete;

    // Waits for every frame; call it once. Throws JpegDecodeError naming the
    // lowest-numbered holder whose picture failed or was never decoded.
    HolderPictures join();

    // Ends a decoding child that is no longer wanted, and waits for it, where
    // the program ends before join() (the destructor does the same). Safe to
    // call from a message handler that is about to end the process.
    void stop();

private:
    bool startChild(unsigned threads);
    void waitForDecoders();
    static void ReapChild(pid_t child);

    HolderJpegs jpegs_;
    std::shared_ptr<FrameBlock> block_;
    pid_t child_ = 0;           // the decoding process, until it is reaped
    int childFinished_ = -1;    // read end of its pipe, until it has finished
    std::thread reaper_;        // waits for its exit once it has finished
    std::thread decoder_;       // the thread that decodes here where no process could be forked
};

} // namespace gelmor
