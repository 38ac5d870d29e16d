#include "icon_file.h"
#include "test_files.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <functional>

namespace gelmor {
namespace {

std::vector<std::uint8_t> CommittedIcon() { return ReadWholeFile(GELMOR_COMMITTED_ICON); }

TEST(IconFile, HoldsThreeImagesInGroupOrder)
{
    const std::vector<IconImage> images = ReadIconFile(CommittedIcon());
    struct Expected {
        int size, bitsPerPixel, colourCount;
    };
    const Expected expected[] = {{32, 1, 2}, {32, 4, 16}, {16, 4, 16}};
    ASSERT_EQ(images.size(), std::size(expected));
    for (std::size_t i = 0; i < images.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(images[i].width, expected[i].size);
        EXPECT_EQ(images[i].height, expected[i].size);
        EXPECT_EQ(images[i].bitsPerPixel, expected[i].bitsPerPixel);
        EXPECT_EQ(images[i].colourCount, expected[i].colourCount);
    }
}

// All three show the same small window: transparent around it, a dark title
// bar at the top, a white client area below, and in the 32-pixel pair exactly
// the same outline.
TEST(IconFile, EveryImageShowsTheSameWindow)
{
    const std::vector<IconImage> images = ReadIconFile(CommittedIcon());
    ASSERT_EQ(images.size(), 3u);

    auto pixel = [](const IconImage& image, int x, int y) {
        return image.argb[static_cast<std::size_t>(y * image.width + x)];
    };
    auto isDark = [](std::uint32_t argb) {
        return (argb >> 24) == 0xFF && ((argb >> 16) & 0xFF) < 0x40 && ((argb >> 8) & 0xFF) < 0x40;
    };
    for (const IconImage& image : images) {
        SCOPED_TRACE(image.width * 10 + image.bitsPerPixel);
        const int s = image.width;
        EXPECT_EQ(pixel(image, 0, 0), 0u) << "corner transparent";
        EXPECT_EQ(pixel(image, s / 2, s - 1 - s / 8), 0xFFFFFFFFu) << "client area white";
        EXPECT_TRUE(isDark(pixel(image, s / 4, s / 8 + 1))) << "title bar dark";
    }

    auto transparency = [](const IconImage& image) {
        std::vector<bool> clear;
        for (std::uint32_t argb : image.argb)
            clear.push_back(argb == 0);
        return clear;
    };
    EXPECT_EQ(transparency(images[0]), transparency(images[1]));
}

// Qt's own .ico reader, which the program does not use, must see the same
// pixels: a cross-check of the writer and of the program's reader at once.
TEST(IconFile, QtReadsTheSamePixels)
{
    const std::vector<std::uint8_t> bytes = CommittedIcon();
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer, "ico");
    if (!reader.canRead())
        GTEST_SKIP() << "Qt's ico image plugin is not installed";

    const std::vector<IconImage> ours = ReadIconFile(bytes);
    ASSERT_EQ(reader.imageCount(), static_cast<int>(ours.size()));
    for (std::size_t i = 0; i < ours.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(reader.jumpToImage(static_cast<int>(i)));
        const QImage theirs = reader.read().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(theirs.width(), ours[i].width);
        ASSERT_EQ(theirs.height(), ours[i].height);
        for (int y = 0; y < theirs.height(); ++y)
            for (int x = 0; x < theirs.width(); ++x) {
                const QRgb q = theirs.pixel(x, y);
                const std::uint32_t o = ours[i].argb[static_cast<std::size_t>(y * ours[i].width + x)];
                // Qt keeps the colour bits under a transparent pixel; only
                // alpha is compared there.
                ASSERT_EQ(qAlpha(q) == 0 ? 0u : q, o) << "at " << x << "," << y;
            }
    }
}

void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Offsets in the committed file: the directory entries start at 6, 16 bytes
// each; the first image (2 colours) starts at 54.
TEST(IconFile, RejectsBrokenFiles)
{
    const std::vector<std::uint8_t> good = CommittedIcon();
    ASSERT_NO_THROW(ReadIconFile(good));

    using Damage = std::function<void(std::vector<std::uint8_t>&)>;
    const struct {
        const char* what;
        Damage damage;
    } cases[] = {
        {"a cursor, not an icon", [](auto& b) { b[2] = 2; }},
        {"no images", [](auto& b) { b[4] = 0; b[5] = 0; }},
        {"more entries than the file holds", [](auto& b) { b[4] = 200; }},
        {"image offset past the end", [](auto& b) { Put32(b, 6 + 12, 0xFFFFFFF0u); }},
        {"image length past the end", [](auto& b) { Put32(b, 6 + 8, 0xFFFFFFF0u); }},
        {"PNG image", [](auto& b) { Put32(b, 54, 0x474E5089u); }},
        {"width differs from the directory", [](auto& b) { Put32(b, 54 + 4, 16); }},
        {"24 bits per pixel", [](auto& b) { b[54 + 14] = 24; }},
        {"compressed", [](auto& b) { b[54 + 16] = 1; }},
        {"palette larger than the depth allows", [](auto& b) { Put32(b, 54 + 32, 3); }},
        {"pixel names a colour past the palette", [](auto& b) { Put32(b, 54 + 32, 1); }},
        {"directory depth differs from the bitmap", [](auto& b) { b[6 + 6] = 8; }},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bytes = good;
        c.damage(bytes);
        EXPECT_THROW(ReadIconFile(bytes), IconFileError) << c.what;
    }

    // Every cut short of the whole file is an error, never a read past the end.
    for (std::size_t length = 0; length < good.size(); ++length)
        EXPECT_THROW(ReadIconFile(std::span(good).first(length)), IconFileError) << "cut at " << length;
}

} // namespace
} // namespace gelmor
