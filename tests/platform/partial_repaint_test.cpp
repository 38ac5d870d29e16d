// A change of picture repaints only where the new picture differs from the
// one on screen. These tests check that the area found covers every changed
// pixel, and that the window, after any run of changes, shows exactly the
// last picture.

#include "changed_area.h"
#include "picture_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace gelmor {
namespace {

constexpr int kWidth = 1000, kHeight = 640;
const QRect kArea(0, 0, 1002, 643);

struct Dot {
    int x, y;
};

// A plain grey picture with the given pixels set to another colour.
std::shared_ptr<Picture> MakePicture(const std::vector<Dot>& dots, std::uint32_t dotColour = 0xFF102030u)
{
    auto picture = std::make_shared<Picture>();
    picture->width = kWidth;
    picture->height = kHeight;
    picture->pixels = std::make_unique<std::uint32_t[]>(kWidth * kHeight);
    std::fill_n(picture->pixels.get(), kWidth * kHeight, 0xFF808080u);
    for (const Dot& dot : dots)
        picture->pixels[dot.y * kWidth + dot.x] = dotColour;
    return picture;
}

TEST(ChangedArea, CoversEveryChangedPixelAndLittleElse)
{
    const auto plain = MakePicture({});
    const struct {
        const char* what;
        std::vector<Dot> dots;
    } cases[] = {
        {"top-left corner", {{0, 0}}},
        {"bottom-right corner", {{kWidth - 1, kHeight - 1}}},
        {"either side of a band boundary", {{500, kChangedAreaBandRows - 1}, {10, kChangedAreaBandRows}}},
        {"both ends of one row", {{3, 100}, {kWidth - 4, 100}}},
        {"widening down a band", {{400, 200}, {300, 201}, {600, 202}, {350, 203}}},
    };
    for (const auto& c : cases) {
        const auto changed = MakePicture(c.dots);
        for (const auto& [from, to] : {std::pair{plain, changed}, std::pair{changed, plain}}) {
            const QRegion area = ChangedArea(from.get(), to.get(), kArea);
            for (const Dot& dot : c.dots)
                EXPECT_TRUE(area.contains(QPoint(dot.x, dot.y))) << c.what << " at " << dot.x << "," << dot.y;
            // Each band with a change adds at most the columns between them.
            int bands = 0, lastBand = -1;
            for (const Dot& dot : c.dots)
                if (dot.y / kChangedAreaBandRows != lastBand)
                    ++bands, lastBand = dot.y / kChangedAreaBandRows;
            const QRect bounds = area.boundingRect();
            EXPECT_LE(area.rectCount(), bands) << c.what;
            EXPECT_LE(bounds.width(), kWidth) << c.what;
        }
    }
}

TEST(ChangedArea, IsEmptyForTheSamePixelsAndWholeWhenAPictureIsMissing)
{
    const auto a = MakePicture({{7, 7}});
    const auto sameAsA = MakePicture({{7, 7}});
    EXPECT_TRUE(ChangedArea(a.get(), a.get(), kArea).isEmpty());
    EXPECT_TRUE(ChangedArea(a.get(), sameAsA.get(), kArea).isEmpty());
    EXPECT_EQ(ChangedArea(nullptr, a.get(), kArea), QRegion(kArea));
    EXPECT_EQ(ChangedArea(a.get(), nullptr, kArea), QRegion(kArea));

    Picture smaller;
    smaller.width = 10;
    smaller.height = 10;
    smaller.pixels = std::make_unique<std::uint32_t[]>(100);
    EXPECT_EQ(ChangedArea(a.get(), &smaller, kArea), QRegion(kArea));
}

// What the window really shows (its backing store, as the screen grab sees
// it) must be the last picture, however the changes before it went.
TEST(PartialRepaint, WindowShowsExactlyTheLastPictureAfterEveryChange)
{
    QWidget window;
    window.setFixedSize(kArea.size());
    auto* area = new PictureWidget(QSize(1002, 768), UserScale{0, 0, 1, 1}, &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const auto shows = [&](const PictureRef& picture) {
        const QImage shot =
            window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < kHeight; ++y)
            if (std::memcmp(shot.constScanLine(y), picture->pixels.get() + y * kWidth, kWidth * 4) != 0)
                return ::testing::AssertionFailure() << "row " << y << " differs";
        return ::testing::AssertionSuccess();
    };

    const auto plain = MakePicture({});
    const auto corner = MakePicture({{kWidth - 1, kHeight - 1}, {0, 0}});
    const auto middle = MakePicture({{500, 320}, {501, 352}, {20, 330}}, 0xFFFF0000u);
    const auto middleOther = MakePicture({{500, 320}, {501, 352}, {20, 330}}, 0xFF00FF00u);
    const std::vector<PictureRef> sequence = {plain,  corner, middle, middleOther, plain,
                                              nullptr, middle, corner, corner,     plain};
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        area->showPicture(sequence[i]);
        QTest::qWait(40);  // past the next display refresh
        if (sequence[i]) {
            EXPECT_TRUE(shows(sequence[i])) << "after change " << i;
        }
    }

    // Many changes between two refreshes: only the last one counts.
    for (int i = 0; i < 50; ++i)
        area->showPicture(i % 2 ? middle : corner);
    area->showPicture(middleOther);
    QTest::qWait(40);
    EXPECT_TRUE(shows(middleOther));
}

} // namespace
} // namespace gelmor
