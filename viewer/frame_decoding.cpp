#include "frame_decoding.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace gelmor {

namespace {

constexpr std::size_t kPixelsPerFrame = static_cast<std::size_t>(kFrameWidth) * kFrameHeight;
constexpr std::size_t kFrameBytes = kPixelsPerFrame * sizeof(std::uint32_t);

// Nice value of the decoders: the window's start-up, which the first frame
// waits for as much as for them, goes first wherever they meet on a core.
constexpr int kDecoderNiceness = 5;

// What became of one holder's frame, as its decoder left it.
struct FrameOutcome {
    enum State : std::uint8_t { NotDecoded = 0, Decoded, Failed };
    std::uint8_t state;
    char message[255];  // why it failed; NUL-terminated
};

} // namespace

// The frames' pixels, one after the other, then an outcome per frame, in one
// memory file that a forked child shares, and that the display server can map
// to copy frames to the screen straight from it. The kernel hands it over
// zero-filled, so a frame whose decoder never got to it reads as not decoded.
class FrameBlock {
public:
    static std::shared_ptr<FrameBlock> Map()
    {
        // Without a memory file, shared memory of no file still serves the
        // child; frames are then sent to the display server another way.
        int file = memfd_create("gelmor frames", MFD_CLOEXEC);
        if (file >= 0 && ftruncate(file, static_cast<off_t>(kSize)) != 0) {
            close(file);
            file = -1;
        }
        void* start = file >= 0 ? mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0)
                                : mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (start == MAP_FAILED) {
            if (file >= 0)
                close(file);
            return nullptr;
        }
        // A core dump would otherwise carry 82 MB of pixels that the program
        // file holds anyway.
        madvise(start, kSize, MADV_DONTDUMP);
        return std::shared_ptr<FrameBlock>(new FrameBlock(static_cast<std::byte*>(start), file));
    }

    ~FrameBlock()
    {
        munmap(start_, kSize);
        if (file_ >= 0)
            close(file_);
    }

    int file() const { return file_; }
    static std::size_t offset(int k) { return static_cast<std::size_t>(k) * kFrameBytes; }

    FrameBlock(const FrameBlock&) = delete;
    FrameBlock& operator=(const FrameBlock&) = delete;

    std::span<std::uint32_t> pixels(int k) const
    {
        return {reinterpret_cast<std::uint32_t*>(start_ + offset(k)), kPixelsPerFrame};
    }

    FrameOutcome& outcome(int k) const
    {
        return reinterpret_cast<FrameOutcome*>(start_ + kHolderCount * kFrameBytes)[k];
    }

private:
    // Each frame starts on a page boundary: the display server copies from
    // it at that offset, and no two frames share a page.
    static_assert(kFrameBytes % 4096 == 0);
    static constexpr std::size_t kSize = kHolderCount * (kFrameBytes + sizeof(FrameOutcome));

    FrameBlock(std::byte* start, int file) : start_(start), file_(file) {}

    std::byte* start_;
    int file_;
};

namespace {

void DecodeOneFrame(std::span<const std::uint8_t> jpeg, std::span<std::uint32_t> pixels, FrameOutcome& outcome)
{
    try {
        DecodeJpegInto(jpeg, kFrameWidth, kFrameHeight, pixels);
        outcome.state = FrameOutcome::Decoded;
    } catch (const std::exception& error) {
        const std::size_t length = std::min(std::strlen(error.what()), sizeof outcome.message - 1);
        std::memcpy(outcome.message, error.what(), length);
        outcome.message[length] = '\0';
        outcome.state = FrameOutcome::Failed;
    }
}

// Decodes every frame on `threads` threads, the calling one among them, each
// taking the next frame left; returns when all are done.
void DecodeOnThreads(const HolderJpegs& jpegs, const FrameBlock& block, unsigned threads)
{
    std::atomic<int> next{0};
    const auto decodeWhatIsLeft = [&] {
        for (int k = next.fetch_add(1); k < kHolderCount; k = next.fetch_add(1))
            DecodeOneFrame(jpegs[k], block.pixels(k), block.outcome(k));
    };
    std::vector<std::thread> helpers;
    try {
        for (unsigned t = 1; t < threads; ++t)
            helpers.emplace_back(decodeWhatIsLeft);
    } catch (const std::system_error&) {
        // Fewer threads than asked for: the ones there are do all the work.
    }
    decodeWhatIsLeft();
    for (auto& helper : helpers)
        helper.join();
}

// The same from a thread of its own (a child's, or one started for it), which
// the decoders then share with nothing else.
void DecodeInTheBackground(const HolderJpegs& jpegs, const FrameBlock& block, unsigned threads)
{
    // Threads inherit the nice value of the one that starts them.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kDecoderNiceness);
    DecodeOnThreads(jpegs, block, threads);
}

unsigned DecoderCount(unsigned threads)
{
    if (threads == 0) {
        const unsigned cores = std::thread::hardware_concurrency();
        threads = cores > 3 ? cores - 2 : 1;
    }
    return std::min<unsigned>(threads, kHolderCount);
}

} // namespace

ParallelFrameDecoding::ParallelFrameDecoding(const HolderJpegs& jpegs, unsigned threads)
    : jpegs_(jpegs), block_(FrameBlock::Map())
{
    if (!block_)
        return;  // join() reports it
    threads = DecoderCount(threads);
    if (startChild(threads))
        return;
    try {
        decoder_ = std::thread([this, threads] { DecodeInTheBackground(jpegs_, *block_, threads); });
    } catch (const std::system_error&) {
        // No thread either: the frames are decoded here and now.
        DecodeOnThreads(jpegs_, *block_, 1);
    }
}

// The child tells that it has finished with one byte down a pipe: waiting for
// its exit instead would also wait for the kernel to take its address space
// apart.
bool ParallelFrameDecoding::startChild(unsigned threads)
{
    int finished[2];
    if (pipe2(finished, O_CLOEXEC) != 0)
        return false;
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        // Nothing of the parent's runs here but the decoding: no exit
        // handlers, no stdio flush. If the program ends first, so does this.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(0);
        close(finished[0]);
        try {
            DecodeInTheBackground(jpegs_, *block_, threads);
        } catch (...) {
        }
        const char done = 1;
        (void)!write(finished[1], &done, 1);
        _exit(0);
    }
    close(finished[1]);
    if (child < 0) {
        close(finished[0]);
        return false;
    }
    child_ = child;
    childFinished_ = finished[0];
    return true;
}

ParallelFrameDecoding::~ParallelFrameDecoding()
{
    stop();
    waitForDecoders();
    if (reaper_.joinable())
        reaper_.join();
}

void ParallelFrameDecoding::stop()
{
    if (child_ <= 0)
        return;  // none started, or join() has handed it to the reaper
    if (childFinished_ >= 0)
        kill(child_, SIGKILL);  // never joined: its work is no longer wanted
    ReapChild(child_);
    child_ = 0;
}

void ParallelFrameDecoding::ReapChild(pid_t child)
{
    // A failure other than EINTR (ECHILD where children are reaped unasked)
    // also comes only once the child has ended.
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
}

void ParallelFrameDecoding::waitForDecoders()
{
    if (childFinished_ >= 0) {
        // One byte once the child has finished; end of file if it ended
        // before, and its frames then read as not decoded.
        char done;
        while (read(childFinished_, &done, 1) < 0 && errno == EINTR) {
        }
        close(childFinished_);
        childFinished_ = -1;
    }
    if (decoder_.joinable())
        decoder_.join();
}

HolderPictures ParallelFrameDecoding::join()
{
    waitForDecoders();
    if (child_ > 0) {
        // The child is on its way out; no need to wait for it here.
        try {
            reaper_ = std::thread(ReapChild, child_);
            child_ = 0;
        } catch (const std::system_error&) {
            // The destructor reaps it.
        }
    }
    if (!block_)
        throw JpegDecodeError("there is no memory for the decoded frames");
    HolderPictures pictures;
    for (int k = 0; k < kHolderCount; ++k) {
        const FrameOutcome& outcome = block_->outcome(k);
        if (outcome.state != FrameOutcome::Decoded) {
            const std::string why = outcome.state == FrameOutcome::Failed
                                        ? std::string(outcome.message, strnlen(outcome.message, sizeof outcome.message))
                                        : "its decoding stopped before it";
            throw JpegDecodeError("the picture of Image" + std::to_string(k + 1) + " cannot be used: " + why);
        }
        auto picture = std::make_shared<Picture>();
        picture->width = kFrameWidth;
        picture->height = kFrameHeight;
        // A part of the block that keeps the whole block alive.
        picture->pixels = std::shared_ptr<std::uint32_t[]>(block_, block_->pixels(k).data());
        picture->sharedFile = block_->file();
        picture->sharedOffset = FrameBlock::offset(k);
        pictures[static_cast<std::size_t>(k)] = std::move(picture);
    }
    return pictures;
}

} // namespace gelmor
