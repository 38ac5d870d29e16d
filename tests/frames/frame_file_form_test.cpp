// Every committed frame is a baseline JFIF file of one exact form: the
// segments, their order and their contents, down to the last byte.
#include "frame_set.h"
#include "jpeg_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

namespace frames_test {
namespace {

// Example tables of the JPEG standard (T.81 Annex K), in row order.
constexpr std::array<int, 64> kLuminanceTable = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
    14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
    18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr std::array<int, 64> kChrominanceTable = {
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
    24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

struct HuffmanTable {
    std::uint8_t classAndId;
    std::array<std::uint8_t, 16> counts;
    Bytes values;
};

Bytes iota(int count)
{
    Bytes values;
    for (int v = 0; v < count; ++v)
        values.push_back(static_cast<std::uint8_t>(v));
    return values;
}

const std::array<HuffmanTable, 4>& exampleHuffmanTables()
{
    static const std::array<HuffmanTable, 4> tables = {{
        {0x00, {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}, iota(12)},
        {0x10, {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d},
         {0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07,
          0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52, 0xd1, 0xf0,
          0x24, 0x33, 0x62, 0x72, 0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25, 0x26, 0x27, 0x28,
          0x29, 0x2a, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49,
          0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69,
          0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89,
          0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7,
          0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5,
          0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2,
          0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8,
          0xf9, 0xfa}},
        {0x01, {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0}, iota(12)},
        {0x11, {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77},
         {0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71,
          0x13, 0x22, 0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33, 0x52, 0xf0,
          0x15, 0x62, 0x72, 0xd1, 0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18, 0x19, 0x1a, 0x26,
          0x27, 0x28, 0x29, 0x2a, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48,
          0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68,
          0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87,
          0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5,
          0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3,
          0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda,
          0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8,
          0xf9, 0xfa}},
    }};
    return tables;
}

// Row-order index of each coefficient in the zig-zag order that DQT uses:
// walk the anti-diagonals, alternating direction.
std::array<int, 64> zigZagOrder()
{
    std::array<int, 64> order{};
    int k = 0;
    for (int sum = 0; sum < 15; ++sum) {
        for (int i = 0; i <= sum; ++i) {
            const int row = (sum % 2 == 0) ? sum - i : i;
            const int col = sum - row;
            if (row < 8 && col < 8)
                order[static_cast<std::size_t>(k++)] = row * 8 + col;
        }
    }
    return order;
}

// The example table scaled to 6 %, rounded to nearest, at least 1.
Bytes expectedQuantisation(const std::array<int, 64>& table)
{
    Bytes zigzag;
    for (int natural : zigZagOrder()) {
        const int scaled = static_cast<int>(std::lround(table[static_cast<std::size_t>(natural)] * 0.06));
        zigzag.push_back(static_cast<std::uint8_t>(std::max(1, scaled)));
    }
    return zigzag;
}

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::string committedFramePath(int image)
{
    return std::string(GELMOR_FRAMES_DIR) + "/" + frames::frameFileName(image);
}

// The typed tables must themselves be sound: counts add up, and every AC
// table lists each run/size symbol once, so a slip in copying cannot hide.
TEST(FrameFileForm, ExampleHuffmanTablesAreWellFormed)
{
    std::set<std::uint8_t> acSymbols = {0x00, 0xF0};
    for (int run = 0; run < 16; ++run)
        for (int size = 1; size <= 10; ++size)
            acSymbols.insert(static_cast<std::uint8_t>(run * 16 + size));
    for (const HuffmanTable& table : exampleHuffmanTables()) {
        int total = 0;
        for (std::uint8_t count : table.counts)
            total += count;
        EXPECT_EQ(static_cast<std::size_t>(total), table.values.size());
        if (table.classAndId & 0x10) {
            EXPECT_EQ(std::set<std::uint8_t>(table.values.begin(), table.values.end()), acSymbols);
        }
    }
}

class CommittedFrame : public ::testing::TestWithParam<int> {};

TEST_P(CommittedFrame, HasTheFixedBaselineForm)
{
    Bytes file;
    ASSERT_TRUE(readWholeFile(committedFramePath(GetParam()), file)) << committedFramePath(GetParam());
    JpegLayout layout;
    std::string error;
    ASSERT_TRUE(splitJpeg(file, layout, error)) << error;

    std::vector<std::uint8_t> markers;
    for (const Segment& segment : layout.segments)
        markers.push_back(segment.marker);
    // APP0, DQT, DQT, SOF0, DHT x4, SOS: nothing else, no DRI, no APPn/COM.
    ASSERT_EQ(markers, (std::vector<std::uint8_t>{0xE0, 0xDB, 0xDB, 0xC0, 0xC4, 0xC4, 0xC4, 0xC4, 0xDA}));
    const auto& s = layout.segments;

    // JFIF 1.01, dots per inch, 100 x 100, no thumbnail.
    EXPECT_EQ(s[0].payload, (Bytes{'J', 'F', 'I', 'F', 0, 1, 1, 1, 0, 100, 0, 100, 0, 0}));

    EXPECT_EQ(s[1].payload, concat({{0x00}, expectedQuantisation(kLuminanceTable)}));
    EXPECT_EQ(s[2].payload, concat({{0x01}, expectedQuantisation(kChrominanceTable)}));

    // 8-bit, 640 lines of 1000, components 1/2/3 at 2x2, 1x1, 1x1 on tables 0, 1, 1.
    EXPECT_EQ(s[3].payload, (Bytes{8, 0x02, 0x80, 0x03, 0xE8, 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1}));

    for (std::size_t t = 0; t < 4; ++t) {
        const HuffmanTable& table = exampleHuffmanTables()[t];
        Bytes expected{table.classAndId};
        expected.insert(expected.end(), table.counts.begin(), table.counts.end());
        expected.insert(expected.end(), table.values.begin(), table.values.end());
        EXPECT_EQ(s[4 + t].payload, expected) << "DHT segment " << t;
    }

    // One interleaved scan, Y on tables 0/0, Cb and Cr on 1/1, 0..63, no approximation.
    EXPECT_EQ(s[8].payload, (Bytes{3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0}));

    // The entropy-coded data runs, free of restart markers, to the EOI that
    // ends the file.
    EXPECT_GT(layout.entropyEnd, layout.entropyBegin);
    ASSERT_EQ(layout.entropyEnd + 2, file.size()) << "bytes after the scan data besides EOI";
    EXPECT_EQ(file[layout.entropyEnd], 0xFF);
    EXPECT_EQ(file[layout.entropyEnd + 1], 0xD9);
}

INSTANTIATE_TEST_SUITE_P(AllImages, CommittedFrame, ::testing::Range(1, frames::kImageCount + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Image" + std::to_string(info.param);
                         });

} // namespace
} // namespace frames_test
