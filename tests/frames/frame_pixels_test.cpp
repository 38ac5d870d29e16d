// The committed frames are the renderer's current output, and the two sets
// differ only where the skirts are drawn.
#include "engine_drawing.h"
#include "engine_kinematics.h"
#include "frame_set.h"
#include "jpeg_file.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace frames_test {
namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 640;

std::string committedFramePath(int image)
{
    return std::string(GELMOR_FRAMES_DIR) + "/" + frames::frameFileName(image);
}

RgbImage decodeFile(const std::string& path)
{
    Bytes file;
    RgbImage image;
    std::string error;
    EXPECT_TRUE(readWholeFile(path, file)) << path;
    EXPECT_TRUE(decodeJpeg(file, image, error)) << path << ": " << error;
    return image;
}

int channelDifference(const RgbImage& a, const RgbImage& b, int x, int y)
{
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(a.width) + static_cast<std::size_t>(x)) * 3u;
    int worst = 0;
    for (std::size_t c = 0; c < 3; ++c)
        worst = std::max(worst, std::abs(int(a.pixels[at + c]) - int(b.pixels[at + c])));
    return worst;
}

bool insideAny(const std::vector<QRect>& regions, int x, int y)
{
    return std::any_of(regions.begin(), regions.end(), [&](const QRect& r) { return r.contains(x, y); });
}

TEST(FrameFolder, HoldsExactlyTheThirtyTwoFrames)
{
    std::set<std::string> expected;
    for (int image = 1; image <= frames::kImageCount; ++image)
        expected.insert(frames::frameFileName(image));
    std::set<std::string> present;
    for (const auto& entry : std::filesystem::directory_iterator(GELMOR_FRAMES_DIR))
        present.insert(entry.path().filename().string());
    EXPECT_EQ(present, expected);
}

// Qt's raster engine chooses SIMD paths by CPU, so a re-render on another
// machine may differ by a level or two; more than that means the committed
// frames no longer match the renderer.
TEST(CommittedFrames, MatchAFreshRender)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::string error;
    ASSERT_TRUE(frames::writeFrameSet(folder.path().toStdString(), error)) << error;

    for (int image = 1; image <= frames::kImageCount; ++image) {
        const RgbImage committed = decodeFile(committedFramePath(image));
        const RgbImage fresh = decodeFile(folder.path().toStdString() + "/" + frames::frameFileName(image));
        ASSERT_EQ(committed.width, kWidth);
        ASSERT_EQ(committed.height, kHeight);
        ASSERT_EQ(fresh.width, kWidth);
        ASSERT_EQ(fresh.height, kHeight);
        int worst = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                worst = std::max(worst, channelDifference(committed, fresh, x, y));
        EXPECT_LE(worst, 2) << frames::frameFileName(image) << " is stale: re-render the frames";
    }
}

// Before encoding the two views of a phase differ in the skirt regions the
// renderer reports and nowhere else, and in each region they do differ.
TEST(SkirtRegions, BoundEveryDrawnDifference)
{
    for (int phase = 0; phase < frames::kPhaseCount; ++phase) {
        const QImage hidden = frames::renderFrame(phase, frames::SkirtView::Hidden);
        const QImage shown = frames::renderFrame(phase, frames::SkirtView::Shown);
        const std::vector<QRect> regions = frames::skirtRegions(phase);
        ASSERT_EQ(regions.size(), static_cast<std::size_t>(frames::kCylinderCount));
        std::vector<int> changedInRegion(regions.size(), 0);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (hidden.pixel(x, y) == shown.pixel(x, y))
                    continue;
                ASSERT_TRUE(insideAny(regions, x, y)) << "phase " << phase << " differs at " << x << "," << y;
                for (std::size_t r = 0; r < regions.size(); ++r)
                    changedInRegion[r] += regions[r].contains(x, y) ? 1 : 0;
            }
        }
        for (std::size_t r = 0; r < regions.size(); ++r)
            EXPECT_GT(changedInRegion[r], regions[r].width() * regions[r].height() / 2)
                << "phase " << phase << ": skirt " << r << " hardly drawn";
    }
}

// After encoding, a difference can spread only through the 16 x 16 blocks
// that the skirt touches (plus a pixel or two where chrominance is
// interpolated between blocks); farther out the two files decode alike.
TEST(CommittedFrames, SetsDifferOnlyAroundTheSkirts)
{
    constexpr int kBlock = 16;
    constexpr int kInterpolation = 2;
    for (int phase = 0; phase < frames::kPhaseCount; ++phase) {
        const RgbImage hidden = decodeFile(committedFramePath(phase + 1));
        const RgbImage shown = decodeFile(committedFramePath(phase + 1 + frames::kPhaseCount));
        ASSERT_EQ(hidden.width, kWidth);
        ASSERT_EQ(shown.width, kWidth);
        std::vector<QRect> grown;
        for (const QRect& r : frames::skirtRegions(phase)) {
            const int left = r.left() / kBlock * kBlock - kInterpolation;
            const int top = r.top() / kBlock * kBlock - kInterpolation;
            const int right = (r.right() / kBlock + 1) * kBlock - 1 + kInterpolation;
            const int bottom = (r.bottom() / kBlock + 1) * kBlock - 1 + kInterpolation;
            grown.push_back(QRect(QPoint(left, top), QPoint(right, bottom)));
        }
        int changed = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (channelDifference(hidden, shown, x, y) == 0)
                    continue;
                ++changed;
                ASSERT_TRUE(insideAny(grown, x, y)) << "phase " << phase << " differs at " << x << "," << y;
            }
        }
        EXPECT_GT(changed, 0) << "phase " << phase << ": the sets do not differ";
    }
}

// Nothing is clipped: a band round the picture's edge stays white in every
// phase, skirts included.
TEST(RenderedFrames, KeepAWhiteMarginAtEveryPhase)
{
    constexpr int kMargin = 8;
    for (int phase = 0; phase < frames::kPhaseCount; ++phase) {
        const QImage image = frames::renderFrame(phase, frames::SkirtView::Shown);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (x >= kMargin && x < kWidth - kMargin && y >= kMargin && y < kHeight - kMargin)
                    continue;
                ASSERT_EQ(image.pixel(x, y), 0xFFFFFFFFu) << "phase " << phase << " inks " << x << "," << y;
            }
        }
    }
}

} // namespace
} // namespace frames_test
