// The window table built into the program reads cleanly and carries the
// files of assets/frames, each in the holder its name-order place gives it.

#include "window_description.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

namespace gelmor {
namespace {

TEST(EmbeddedDescription, CarriesTheFramesByHolderNumber)
{
    WindowDescription d = ReadWindowTable(EmbeddedWindowTable());
    EXPECT_EQ(d.caption.size(), 187u);
    EXPECT_EQ(d.timerInterval, 50);

    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(GELMOR_FRAMES_DIR))
        if (entry.path().extension() == ".jpg")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_EQ(files.size(), 32u);

    for (int k = 1; k <= kHolderCount; ++k) {
        SCOPED_TRACE("Image" + std::to_string(k));
        std::ifstream in(files[k - 1], std::ios::binary);
        std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto jpeg = d.holderJpeg[k - 1];
        ASSERT_GE(jpeg.size(), 4u);
        EXPECT_EQ(jpeg[0], 0xFF);
        EXPECT_EQ(jpeg[1], 0xD8);
        EXPECT_TRUE(std::equal(jpeg.begin(), jpeg.end(), file.begin(), file.end()));
    }
}

} // namespace
} // namespace gelmor
