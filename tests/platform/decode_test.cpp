/*
 * Tests the JPEG decoding of the frames: DecodeJpeg on single inputs, and ParallelFrameDecoding
 * over every holder of a hand-built description. DecodeJpeg must give a picture of kFrameWidth by
 * kFrameHeight opaque pixels, each a 32-bit word of alpha, red, green and blue. For any other
 * input it must throw JpegDecodeError with a message naming the fault. ParallelFrameDecoding takes
 * the holders' JPEG bytes and an optional thread count, and join() returns one picture per holder.
 * The tests also check that the first failing holder is named, that no child process outlives
 * stop(), join() or destruction, and that the frame block is kept out of core dumps.
 */
#include "frame_decoding.h"
#include "hand_built_description.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

#include <sys/wait.h>

namespace gelmor {
namespace {

using test::EncodeJpeg;
using test::FlatFrameJpeg;
using test::Rgb;

// Takes alpha from the top byte, then red, green and blue. Only fully opaque pixels pass, and each
// channel may drift by tolerance to absorb JPEG loss: 0xFFE61414 is exactly red {230, 20, 20}.
bool Near(std::uint32_t pixel, Rgb expected, int tolerance = 6)
{
    const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return (pixel >> 24) == 0xFF && std::abs(r - expected.r) <= tolerance &&
           std::abs(g - expected.g) <= tolerance && std::abs(b - expected.b) <= tolerance;
}

TEST(DecodeJpeg, WritesOpaqueRgb32PixelsInPlace)
{
    const Rgb red{230, 20, 20}, blue{20, 20, 230};
    // Left half red, right half blue; the probes at x 400 and 600 stay 100 columns from the edge
    // at 500, where JPEG blurs the two colours.
    const auto jpeg = EncodeJpeg(kFrameWidth, kFrameHeight, 3,
                                 [&](int x, int) { return x < kFrameWidth / 2 ? red : blue; });

    const PictureRef picture = DecodeJpeg(jpeg, kFrameWidth, kFrameHeight);

    ASSERT_EQ(picture->width, kFrameWidth);
    ASSERT_EQ(picture->height, kFrameHeight);
    const auto at = [&](int x, int y) { return picture->pixels[static_cast<std::size_t>(y * kFrameWidth + x)]; };
    EXPECT_TRUE(Near(at(0, 0), red)) << std::hex << at(0, 0);
    EXPECT_TRUE(Near(at(400, 639), red)) << std::hex << at(400, 639);
    EXPECT_TRUE(Near(at(600, 0), blue)) << std::hex << at(600, 0);
    EXPECT_TRUE(Near(at(999, 639), blue)) << std::hex << at(999, 639);
}

TEST(DecodeJpeg, RefusesWhatIsNotAThreeComponentFrame)
{
    const auto good = FlatFrameJpeg({1, 2, 3});
    // Half the bytes keep the headers but cut the compressed data; the first 20 bytes stop inside
    // the headers.
    const std::vector<std::uint8_t> halfFile(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    const std::vector<std::uint8_t> headerOnly(good.begin(), good.begin() + 20);
    // An empty mentions string matches every message, because find of "" returns 0, so those cases
    // only require that JpegDecodeError is thrown.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* mentions;
    } cases[] = {
        {"empty", {}, "empty"},
        {"not a JPEG", std::vector<std::uint8_t>(64, 0x42), ""},
        {"cut after 20 bytes", headerOnly, ""},
        {"cut in the entropy data", halfFile, "damaged"},
        {"grey", EncodeJpeg(kFrameWidth, kFrameHeight, 1, [](int, int) { return Rgb{}; }), "1 components"},
        {"one pixel narrow", EncodeJpeg(999, kFrameHeight, 3, [](int, int) { return Rgb{}; }), "999 x 640"},
        {"one line too many", EncodeJpeg(kFrameWidth, 641, 3, [](int, int) { return Rgb{}; }), "1000 x 641"},
    };
    // An exception of any other type leaves the loop and fails the whole test.
    for (const auto& c : cases) {
        try {
            DecodeJpeg(c.bytes, kFrameWidth, kFrameHeight);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const JpegDecodeError& error) {
            EXPECT_NE(std::string(error.what()).find(c.mentions), std::string::npos)
                << c.name << ": " << error.what();
        }
    }
}

TEST(ParallelFrameDecoding, GivesEveryHolderItsOwnPictureOnAnyNumberOfThreads)
{
    const auto built = test::MakeDescription();
    // A count of 0 is tried beside 1 and 3, and every count must give the same pictures.
    for (const unsigned threads : {1u, 3u, 0u}) {
        HolderPictures pictures;
        {
            ParallelFrameDecoding decoding(built.description.holderJpeg, threads);
            pictures = decoding.join();
        }
        // The pictures keep their pixels after the decoding is gone.
        for (int k = 1; k <= kHolderCount; ++k) {
            // Holder k sits at index k - 1; each frame is one flat colour, so pixel 12345 shows
            // that holder's colour.
            const PictureRef& picture = pictures[static_cast<std::size_t>(k - 1)];
            ASSERT_TRUE(picture) << "Image" << k;
            EXPECT_EQ(picture->width, kFrameWidth);
            EXPECT_EQ(picture->height, kFrameHeight);
            EXPECT_TRUE(Near(picture->pixels[12345], test::HolderColour(k)))
                << "Image" << k << " on " << threads << " threads";
        }
    }
}

TEST(ParallelFrameDecoding, NamesTheFirstHolderThatFails)
{
    auto built = test::MakeDescription();
    const std::vector<std::uint8_t> garbage(100, 0);
    // Two holders are damaged, 20 wholly and 7 cut short; the message must name Image7, the lower
    // number, however the threads finish.
    built.description.holderJpeg[19] = garbage;  // Image20
    // The entry now views only the first 30 bytes of holder 7's own JPEG.
    built.description.holderJpeg[6] = std::span(built.jpegs[6]).first(30);  // Image7

    ParallelFrameDecoding decoding(built.description.holderJpeg);
    try {
        decoding.join();
        FAIL() << "damaged holders accepted";
    } catch (const JpegDecodeError& error) {
        // The trailing space makes the match the name Image7 itself rather than any longer name
        // that starts with it.
        EXPECT_NE(std::string(error.what()).find("Image7 "), std::string::npos) << error.what();
    }
}

TEST(ParallelFrameDecoding, LeavesNoProcessBehind)
{
    const auto built = test::MakeDescription();
    { ParallelFrameDecoding abandoned(built.description.holderJpeg); }
    {
        // Stopped where the program ends before it needs the frames: the
        // child is gone at once, not only when the decoding is destroyed.
        ParallelFrameDecoding stopped(built.description.holderJpeg);
        // The check below runs while stopped is still alive, so stop() itself must have reaped the
        // child.
        stopped.stop();
        errno = 0;
        // With WNOHANG, waitpid(-1) fails with ECHILD only when the process has no children at
        // all, running or unreaped.
        EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
        EXPECT_EQ(errno, ECHILD) << "the stopped decoding process is still there";
    }
    {
        ParallelFrameDecoding decoding(built.description.holderJpeg);
        decoding.join();
    }
    // By now the abandoned, stopped and joined decodings are all destroyed.
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD) << "a decoding process is still there";
}

// The frame block is tens of megabytes that the program file holds anyway;
// a core dump must leave it out.
TEST(ParallelFrameDecoding, KeepsTheFramesOutOfCoreDumps)
{
    const auto built = test::MakeDescription();
    ParallelFrameDecoding decoding(built.description.holderJpeg);
    // pictures stays alive, so the frame block is still mapped while smaps is read.
    const HolderPictures pictures = decoding.join();

    // In smaps each mapping's header line names its file and is followed by fields that end with
    // VmFlags; the flag dd marks a mapping left out of core dumps.
    std::ifstream maps("/proc/self/smaps");
    std::string line;
    bool inFrameBlock = false, found = false;
    while (std::getline(maps, line)) {
        if (line.find("memfd:gelmor frames") != std::string::npos)
            inFrameBlock = true;
        else if (inFrameBlock && line.starts_with("VmFlags:")) {
            // The appended space lets a dd that ends the line still match " dd ".
            EXPECT_NE((line + " ").find(" dd "), std::string::npos) << line;
            found = true;
            inFrameBlock = false;
        }
    }
    EXPECT_TRUE(found) << "no mapping of the frame block";
}

} // namespace
} // namespace gelmor
