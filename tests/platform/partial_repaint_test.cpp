// A change of picture repaints only where the new picture differs from the
// one on screen. These tests check that the area found covers every changed
// pixel, and that the window, after any run of changes, shows exactly the
// last picture. They run offscreen and again on an X server, where the
// pictures go to the screen without Qt's back buffer.

#include "changed_area.h"
#include "picture_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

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

// Copies of `models` in one memory file, as the program's decoding leaves its
// frames; the file is closed when the last of them is gone.
std::vector<PictureRef> InOneMemoryFile(const std::vector<std::shared_ptr<Picture>>& models)
{
    const std::size_t count = static_cast<std::size_t>(kWidth) * kHeight;
    const std::size_t bytes = count * 4 * models.size();
    const int file = memfd_create("test pictures", MFD_CLOEXEC);
    if (file < 0 || ftruncate(file, static_cast<off_t>(bytes)) != 0)
        return {};
    void* start = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
    if (start == MAP_FAILED)
        return {};
    const std::shared_ptr<std::uint32_t[]> block(static_cast<std::uint32_t*>(start), [=](std::uint32_t* at) {
        munmap(at, bytes);
        close(file);
    });
    std::vector<PictureRef> pictures;
    for (std::size_t i = 0; i < models.size(); ++i) {
        auto picture = std::make_shared<Picture>(*models[i]);
        picture->pixels = std::shared_ptr<std::uint32_t[]>(block, block.get() + i * count);
        std::memcpy(picture->pixels.get(), models[i]->pixels.get(), count * 4);
        picture->sharedFile = file;
        picture->sharedOffset = i * count * 4;
        pictures.push_back(picture);
    }
    return pictures;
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
            // Little else: every column the area takes in lies, in its band,
            // less than the largest gap away from a changed pixel; the
            // columns far between two changes (both ends of a row) stay out.
            for (const QRect& rect : area)
                for (int band = rect.top() / kChangedAreaBandRows; band <= rect.bottom() / kChangedAreaBandRows; ++band)
                    for (int x = rect.left(); x <= rect.right(); ++x) {
                        const bool nearAChange = std::any_of(c.dots.begin(), c.dots.end(), [&](const Dot& dot) {
                            return dot.y / kChangedAreaBandRows == band && std::abs(dot.x - x) < kChangedAreaLargestGap;
                        });
                        ASSERT_TRUE(nearAChange) << c.what << ": column " << x << " of band " << band;
                    }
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
class PartialRepaint : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.setFixedSize(kArea.size());
        area = new PictureWidget(QSize(1002, 768), UserScale{0, 0, 1, 1}, &window);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // The picture in the top-left corner, the background around it.
    ::testing::AssertionResult shows(const PictureRef& picture)
    {
        const QImage shot =
            window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < kHeight; ++y)
            if (std::memcmp(shot.constScanLine(y), picture->pixels.get() + y * kWidth, kWidth * 4) != 0)
                return ::testing::AssertionFailure() << "row " << y << " differs";
        const QRgb background = area->palette().window().color().rgb();
        for (const QPoint at : {QPoint(kWidth, 0), QPoint(kArea.width() - 1, kHeight - 1), QPoint(0, kHeight),
                                QPoint(kArea.width() - 1, kArea.height() - 1)})
            if (shot.pixel(at) != background)
                return ::testing::AssertionFailure() << "background differs at " << at.x() << "," << at.y();
        return ::testing::AssertionSuccess();
    }

    QWidget window;
    PictureWidget* area = nullptr;
};

TEST_F(PartialRepaint, WindowShowsExactlyTheLastPictureAfterEveryChange)
{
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

// Where the window's pixels are not 32-bit words (a 16-bit X display), the
// area stops painting on its own and lets Qt convert the pictures.
TEST_F(PartialRepaint, OnAScreenOfAnotherPixelLayoutQtPaints)
{
    if (window.screen()->depth() != 16)
        GTEST_SKIP() << "needs a 16-bit display";
    const auto middle = MakePicture({{500, 320}}, 0xFFFF0000u);
    area->showPicture(middle);
    QTest::qWait(100);
    EXPECT_FALSE(area->testAttribute(Qt::WA_PaintOnScreen));
    const QImage shot = window.screen()->grabWindow(window.winId()).toImage();
    // 16-bit colour keeps 5 or 6 bits of each channel.
    const auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8 &&
               std::abs(qBlue(a) - qBlue(b)) <= 8;
    };
    for (const QPoint at : {QPoint(500, 320), QPoint(0, 0), QPoint(kWidth - 1, kHeight - 1)})
        EXPECT_TRUE(near(shot.pixel(at), middle->pixels[at.y() * kWidth + at.x()]))
            << at.x() << "," << at.y() << ": " << std::hex << shot.pixel(at);
}

// On a scaled screen (run with QT_SCALE_FACTOR) a change repaints only its
// bands too. Whatever the changes before, the window must then show, device
// pixel for device pixel, what one paint of the whole area shows: a smoothly
// scaled pixel blends its neighbours, so a band that left them out would keep
// a seam of the picture before.
TEST_F(PartialRepaint, OnAScaledScreenBandsMeetWithoutSeams)
{
    if (window.devicePixelRatioF() == 1.0)
        GTEST_SKIP() << "needs a scaled screen";
    const auto plain = MakePicture({});
    // Dark dots on grey, at band and column edges and at the picture's edges.
    const auto dots = MakePicture({{500, 320},
                                   {501, kChangedAreaBandRows - 1},
                                   {0, kChangedAreaBandRows},
                                   {kWidth - 1, 100},
                                   {333, kHeight - 1}},
                                  0xFF000000u);
    const auto moved = MakePicture({{499, 321}, {kWidth - 2, 100}, {334, kHeight - 2}}, 0xFFFFFFFFu);
    // Qt's smooth scaling rounds by a level or so differently where a paint
    // starts; a dot's trace left beside a band differs by a sixth of its
    // contrast (over 20 levels here).
    const auto nearlySame = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 4 && std::abs(qGreen(a) - qGreen(b)) <= 4 &&
               std::abs(qBlue(a) - qBlue(b)) <= 4;
    };
    for (const PictureRef& picture : std::vector<PictureRef>{plain, dots, moved, plain, moved, dots}) {
        area->showPicture(picture);
        QTest::qWait(40);
        const QImage shown =
            window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage wholePaint = area->grab(kArea).toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), wholePaint.size());
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (!nearlySame(shown.pixel(x, y), wholePaint.pixel(x, y)))
                    FAIL() << "device pixel " << x << "," << y << " shows " << std::hex << shown.pixel(x, y)
                           << " where one paint of the whole area gives " << wholePaint.pixel(x, y);
    }
}

// On a scaled screen the X server enlarges pictures that live in a memory
// file itself, band by band as they change: each pixel repeated exactly at a
// whole factor, close to a smooth scaling at another one, with the background
// around them, whatever the changes before.
TEST_F(PartialRepaint, OnAScaledScreenTheServerEnlargesPicturesInAMemoryFile)
{
    const qreal ratio = window.devicePixelRatioF();
    if (ratio == 1.0)
        GTEST_SKIP() << "needs a scaled screen";
    const std::vector<PictureRef> pictures = InOneMemoryFile(
        {MakePicture({}),
         MakePicture({{500, 320}, {501, kChangedAreaBandRows - 1}, {kWidth - 1, 100}, {333, kHeight - 1}},
                     0xFF000000u),
         MakePicture({{499, 321}, {0, kChangedAreaBandRows}, {kWidth - 1, kHeight - 1}}, 0xFFFFFFFFu)});
    ASSERT_EQ(pictures.size(), 3u);
    const bool whole = ratio == std::floor(ratio);
    const int tolerance = whole ? 0 : 8;
    const QSize shownSize(qRound(kWidth * ratio), qRound(kHeight * ratio));
    const QRgb background = area->palette().window().color().rgb();
    const auto distance = [](QRgb a, QRgb b) {
        return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
    };
    for (const int i : {0, 1, 2, 0, 2, 1}) {
        area->showPicture(pictures[i]);
        QTest::qWait(40);
        ASSERT_TRUE(area->testAttribute(Qt::WA_PaintOnScreen)) << "the server did not paint it";
        const QImage shot =
            window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage picture(reinterpret_cast<const uchar*>(pictures[i]->pixels.get()), kWidth, kHeight, kWidth * 4,
                             QImage::Format_RGB32);
        const QImage smooth = picture.scaled(shownSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        for (int y = 0; y < shownSize.height(); ++y)
            for (int x = 0; x < shownSize.width(); ++x) {
                const QRgb expected =
                    whole ? picture.pixel(static_cast<int>(x / ratio), static_cast<int>(y / ratio)) : smooth.pixel(x, y);
                if (distance(shot.pixel(x, y), expected) > tolerance)
                    FAIL() << "picture " << i << ": device pixel " << x << "," << y << " shows " << std::hex
                           << shot.pixel(x, y) << " instead of " << expected;
            }
        for (const QPoint at : {QPoint(shownSize.width(), 0), QPoint(0, shownSize.height()),
                                QPoint(shot.width() - 1, shot.height() - 1)})
            EXPECT_EQ(shot.pixel(at), background) << "picture " << i << " at " << at.x() << "," << at.y();
    }
}

// Pictures that live in a memory file, as the frames do, and pictures in
// private memory, in any order; then a new file that may well get the number
// of the old one's descriptor, which must not bring back the old pixels.
TEST_F(PartialRepaint, PicturesInAMemoryFileShowExactlyToo)
{
    const auto corner = MakePicture({{kWidth - 1, kHeight - 1}, {0, 0}});
    const auto middle = MakePicture({{500, 320}, {501, 352}, {20, 330}}, 0xFFFF0000u);
    std::vector<PictureRef> inFile = InOneMemoryFile({corner, middle});
    ASSERT_EQ(inFile.size(), 2u);
    const PictureRef privateOne = MakePicture({{10, 10}}, 0xFF0000FFu);
    for (const PictureRef& picture : {inFile[0], inFile[1], privateOne, inFile[1], inFile[0]}) {
        area->showPicture(picture);
        QTest::qWait(40);
        EXPECT_TRUE(shows(picture));
    }

    area->showPicture(nullptr);
    QTest::qWait(40);
    inFile.clear();
    const std::vector<PictureRef> newFile = InOneMemoryFile({MakePicture({{999, 0}}, 0xFF00FF00u)});
    ASSERT_EQ(newFile.size(), 1u);
    area->showPicture(newFile[0]);
    QTest::qWait(40);
    EXPECT_TRUE(shows(newFile[0]));
}

} // namespace
} // namespace gelmor
