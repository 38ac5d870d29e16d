// The committed seed must stay a description the reader accepts: a seed that
// the reader refuses at its first bytes would leave the fuzzer exploring
// nothing but the header checks.

#include "window_description.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

namespace {

std::vector<std::uint8_t> ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SeedCorpus, SmallConformingTableIsReadWhole)
{
    const auto bytes = ReadFile(SMALL_CONFORMING_TABLE);
    ASSERT_FALSE(bytes.empty());
    const gelmor::WindowDescription d = gelmor::ReadWindowTable(bytes);
    EXPECT_EQ(d.formName, "Gelmor");
    EXPECT_EQ(d.records.size(), 35u);
    EXPECT_EQ(d.timerInterval, 50);
    for (const auto& jpeg : d.holderJpeg)
        EXPECT_GT(jpeg.size(), 4u);
}

} // namespace
