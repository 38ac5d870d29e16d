/*
 * Drives QtPlatform with real Qt events and checks what reaches a WindowEvents handler. The suite
 * builds one hand-made description and decodes its pictures once. Each test then gets its own
 * QtPlatform over them and a RecordingEvents that counts or stores every call. Most tests first
 * show the window and wait for activation, then send events straight to picture1 and read what was
 * recorded. The cases cover the window's built shape, pointer scaling, key codes, clicks, Timer1
 * intervals, the ways a handler can end the program, and painting.
 */
#include "main_window.h"
#include "picture_widget.h"
#include "qt_platform.h"
#include "hand_built_description.h"
#include "tick_timer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

#include <functional>
#include <string>

namespace gelmor {
namespace {

// Records what reaches the handlers; a test may give any handler a body.
struct RecordingEvents final : WindowEvents {
    // Plain counters for the handlers that only need counting; keys and moves keep their order and
    // arguments for exact comparison.
    int activations = 0, clicks = 0, doubleClicks = 0, ticks = 0;
    std::vector<int> keys;
    struct Move {
        std::int16_t button, shift;
        float x, y;
    };
    std::vector<Move> moves;
    // Optional hooks that run after the count is taken, so a test such as EndingTest can end the
    // program from inside a handler.
    std::function<void()> onActivate, onClick, onKey;

    void activate() override
    {
        ++activations;
        if (onActivate)
            onActivate();
    }
    void click() override
    {
        ++clicks;
        if (onClick)
            onClick();
    }
    void doubleClick() override { ++doubleClicks; }
    void keyPress(std::int16_t key) override
    {
        keys.push_back(key);
        if (onKey)
            onKey();
    }
    void mouseMove(std::int16_t button, std::int16_t shift, float x, float y) override
    {
        moves.push_back({button, shift, x, y});
    }
    void tick() override { ++ticks; }
};

class QtPlatformTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Built once for the whole suite; join waits until every holder's JPEG is decoded. The
        // platform member below dereferences both pointers, so they must exist before any test
        // object is made.
        built_ = new test::HandBuiltDescription(test::MakeDescription());
        pictures_ = new HolderPictures(ParallelFrameDecoding(built_->description.holderJpeg).join());
    }
    static void TearDownTestSuite()
    {
        delete pictures_;
        delete built_;
    }

    // A fresh platform per test over the shared description and pictures, so no window state
    // carries from one test to the next.
    QtPlatform platform{built_->description, *pictures_};
    RecordingEvents events;

    PictureWidget& picture1() { return platform.picture1(); }

    // Shows the window and waits for the activation handler to have run.
    void showAndActivate()
    {
        platform.showWindow(events);
        // qWaitFor keeps the event loop running for up to 5000 ms until activation has been
        // counted.
        ASSERT_TRUE(QTest::qWaitFor([&] { return events.activations > 0; }, 5000));
    }

    void mouse(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The global position is derived from picture1 so that it agrees with the local point.
        // sendEvent delivers synchronously, so the handler has run by the time mouse() returns.
        QMouseEvent event(type, at, picture1().mapToGlobal(at), button, held, modifiers);
        QApplication::sendEvent(&picture1(), &event);
    }

    static inline test::HandBuiltDescription* built_ = nullptr;
    static inline HolderPictures* pictures_ = nullptr;
};

// The window as the program builds it from its own embedded description.
TEST(QtPlatformWindow, IsBuiltFromTheEmbeddedDescription)
{
    // Uses the program's own embedded table rather than the hand-built one, so the exact caption,
    // size and timer values are the real ones.
    const WindowDescription description = ReadWindowTable(EmbeddedWindowTable());
    const HolderPictures pictures = ParallelFrameDecoding(description.holderJpeg).join();
    QtPlatform platform(description, pictures);

    const QString title = platform.window().windowTitle();
    EXPECT_EQ(title.size(), 187);
    EXPECT_TRUE(title.startsWith(QString(11, ' ') + "Gelmor full-crosshead")) << title.toStdString();
    EXPECT_TRUE(title.endsWith("        ESC to Quit")) << title.toStdString();
    EXPECT_EQ(title.toStdString(), description.caption);

    // Size, minimum and maximum are all 1002 x 643, so the window cannot be resized.
    EXPECT_EQ(platform.window().size(), QSize(1002, 643));
    EXPECT_EQ(platform.window().minimumSize(), QSize(1002, 643));
    EXPECT_EQ(platform.window().maximumSize(), QSize(1002, 643));
    const Qt::WindowFlags flags = platform.window().windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);

    // Picture1 is 768 pixels high, taller than the 643-pixel window, so part of it lies below the
    // visible area.
    EXPECT_EQ(platform.picture1().geometry(), QRect(0, 0, 1002, 768));
    EXPECT_EQ(platform.timer1().interval(), 50);
    EXPECT_TRUE(platform.timer1().isTicking());

    // Holders are numbered from 1, so holder k maps to pictures[k - 1]. Pointer equality shows the
    // platform hands out the already decoded picture rather than a new one.
    for (int k = 1; k <= kHolderCount; ++k) {
        const PictureRef picture = platform.GetPicture({k});
        ASSERT_TRUE(picture) << "Image" << k;
        EXPECT_EQ(picture->width, 1000);
        EXPECT_EQ(picture->height, 640);
        EXPECT_EQ(picture, pictures[static_cast<std::size_t>(k - 1)]) << "decoded once, shared after";
    }
    // 0 and 33 lie just outside the holder numbers 1 to 32, so they give an empty reference.
    EXPECT_FALSE(platform.GetPicture({0}));
    EXPECT_FALSE(platform.GetPicture({33}));
}

TEST_F(QtPlatformTest, ActivationRunsOnceFromTheEventLoop)
{
    showAndActivate();
    EXPECT_TRUE(picture1().hasFocus());

    // Focus going away and coming back is no new activation.
    QEvent deactivate(QEvent::WindowDeactivate), activate(QEvent::WindowActivate);
    QApplication::sendEvent(&platform.window(), &deactivate);
    QApplication::sendEvent(&platform.window(), &activate);
    // The short wait lets any activation that the two events might queue run before the count is
    // checked.
    QTest::qWait(20);
    EXPECT_EQ(events.activations, 1);
}

TEST_F(QtPlatformTest, PointerMovesArriveInPicture1sScale)
{
    // The area's scale is its width over 1002 pixels and its height over 768 pixels. Comparisons
    // are exact, so expected values are worked in double and then rounded to float. For example,
    // (671.5, 642) gives about 9.97 and 24.95. Held buttons map to left 1, right 2, middle 4, and
    // modifiers to shift 1, control 2, alt 4, so left plus right gives 3 and shift plus alt gives
    // 5.
    const double w = 14.882728f, h = 29.84375f;  // the area's scale, as stored
    const struct {
        QPointF pixel;
        Qt::MouseButtons held;
        Qt::KeyboardModifiers modifiers;
        std::int16_t button, shift;
        float x, y;
    } cases[] = {
        {{0, 0}, Qt::NoButton, Qt::NoModifier, 0, 0, 0.0f, 0.0f},
        {{1002, 768}, Qt::NoButton, Qt::NoModifier, 0, 0, 14.882728f, 29.84375f},
        {{671.5, 642}, Qt::NoButton, Qt::NoModifier, 0, 0, float(671.5 * w / 1002), float(642 * h / 768)},
        {{300, 200}, Qt::LeftButton | Qt::RightButton, Qt::ShiftModifier | Qt::AltModifier, 3, 5,
         float(300 * w / 1002), float(200 * h / 768)},
        // Dragged outside the window: still reported, with negative X.
        {{-40, 900}, Qt::LeftButton, Qt::ControlModifier, 1, 2, float(-40 * w / 1002), float(900 * h / 768)},
        {{10, 10}, Qt::MiddleButton, Qt::NoModifier, 4, 0, float(10 * w / 1002), float(10 * h / 768)},
    };
    showAndActivate();
    for (const auto& c : cases) {
        events.moves.clear();
        // A move carries no button of its own, only the held ones, so button is always NoButton
        // here.
        mouse(QEvent::MouseMove, c.pixel, Qt::NoButton, c.held, c.modifiers);
        ASSERT_EQ(events.moves.size(), 1u);
        const auto& move = events.moves[0];
        EXPECT_EQ(move.x, c.x) << c.pixel.x();
        EXPECT_EQ(move.y, c.y) << c.pixel.y();
        EXPECT_EQ(move.button, c.button);
        EXPECT_EQ(move.shift, c.shift);
    }
    // Tracking has to be on for moves to arrive with no button held, as the first cases do.
    EXPECT_TRUE(picture1().hasMouseTracking());
}

TEST_F(QtPlatformTest, EveryCharacterCodeOfAKeyPressReachesTheHandler)
{
    // Each UTF-16 unit of the key's text arrives as a signed 16-bit code. A character outside 16
    // bits therefore gives two codes, and a unit above 32767 comes out negative: 0xD834 becomes
    // -10188 and 0xDD1E becomes -8930. Esc gives 27 even with no text, while Shift gives nothing.
    const struct {
        Qt::Key key;
        QString text;
        std::vector<int> codes;
    } cases[] = {
        {Qt::Key_Escape, "\x1b", {27}},
        {Qt::Key_Escape, "", {27}},  // platforms that give Esc no text
        {Qt::Key_Space, " ", {32}},
        {Qt::Key_Period, ".", {46}},
        {Qt::Key_Slash, "/", {47}},
        {Qt::Key_Tab, "\t", {9}},  // a character, not a focus move
        {Qt::Key_A, "A", {65}},
        {Qt::Key_Shift, "", {}},  // produces no character
        {Qt::Key_unknown, QString::fromUtf8("\xF0\x9D\x84\x9E"), {0xD834 - 65536, 0xDD1E - 65536}},
    };
    showAndActivate();
    for (const auto& c : cases) {
        events.keys.clear();
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, c.text);
        QApplication::sendEvent(&picture1(), &press);
        EXPECT_EQ(events.keys, c.codes) << c.text.toStdString();
    }
    // A key click sent to whichever widget has the focus.
    events.keys.clear();
    // This relies on picture1 holding the focus after activation, so the comma (code 44) reaches
    // the handler.
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Comma, Qt::NoModifier);
    EXPECT_EQ(events.keys, std::vector<int>{','});
}

TEST_F(QtPlatformTest, ClicksAndDoubleClicksAreTheirOwnEvents)
{
    showAndActivate();
    const QPointF at(200, 100);
    // What a double-click produces: press, release, double-click, release.
    mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    // A click is a left press followed by a release inside the window; it is counted on the
    // release.
    mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(events.clicks, 1);
    mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(events.clicks, 1) << "the release after a double-click is no click";
    EXPECT_EQ(events.doubleClicks, 1);

    // Neither the right button nor a release below the window is a click.
    mouse(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    // A right-button press and release count as no click.
    mouse(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
    mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    // y = 700 is inside picture1's 768 pixels but below the 643-pixel window, so being inside the
    // widget is not enough for a click.
    mouse(QEvent::MouseButtonRelease, QPointF(200, 700), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(events.clicks, 1);

    // QTest sends a full press-release pair here, and then the double-click sequence.
    QTest::mouseClick(&picture1(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(events.clicks, 2);
    QTest::mouseDClick(&picture1(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(events.doubleClicks, 2);
}

TEST_F(QtPlatformTest, IntervalOfZeroOrLessPausesUntilAPositiveOne)
{
    showAndActivate();
    // The last value is INT32_MIN, written this way because 2147483648 does not fit an int. Each
    // round first sets 1 ms and waits for a tick, so the timer is known to be running before it is
    // paused.
    for (const std::int32_t paused : {0, -1, -2147483647 - 1}) {
        ASSERT_EQ(platform.SetInterval(Timer::Timer1, 1), 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return events.ticks > 0; }, 5000));

        EXPECT_EQ(platform.SetInterval(Timer::Timer1, paused), 0) << paused;
        EXPECT_FALSE(platform.timer1().isTicking());
        events.ticks = 0;
        // A running 1 ms timer would tick many times in 100 ms, so zero ticks shows it is paused
        // and not merely slow. A non-positive interval is no error, so the program must not be
        // ending.
        QTest::qWait(100);
        EXPECT_EQ(events.ticks, 0) << paused;
        EXPECT_FALSE(platform.isEnding());
    }
    ASSERT_EQ(platform.SetInterval(Timer::Timer1, 2), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return events.ticks > 0; }, 5000));
}

TEST_F(QtPlatformTest, SettingTheSameIntervalOverAndOverNeverHoldsTicksBack)
{
    showAndActivate();
    ASSERT_EQ(platform.SetInterval(Timer::Timer1, 20), 0);
    events.ticks = 0;
    // A stream of pointer moves, each setting the interval the timer has. A
    // timer that restarted its period at each setting would never tick.
    QElapsedTimer clock;
    clock.start();
    // Settings come roughly every millisecond, far more often than the 20 ms period. Ticks
    // therefore only arrive if re-setting an unchanged interval leaves the running period alone.
    // The 5 s limit keeps a failure from hanging the test.
    while (events.ticks == 0 && clock.elapsed() < 5000) {
        EXPECT_EQ(platform.SetInterval(Timer::Timer1, 20), 0);
        QApplication::processEvents();
        QTest::qSleep(1);
    }
    EXPECT_GT(events.ticks, 0);
}

// How a handler ends the program, and what must follow.
struct Ending {
    // name labels the test; status is the exit status expected; stderrMentions is a substring that
    // the single error line must contain.
    const char* name;
    std::function<void(QtPlatform&)> end;
    int status;
    const char* stderrMentions;  // nullptr: nothing written
};

// Lets gtest print a parameter by its name instead of dumping its bytes.
void PrintTo(const Ending& ending, std::ostream* out) { *out << ending.name; }

class EndingTest : public QtPlatformTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(EndingTest, InsideProcessPendingEventsStopsTheCallerAndEveryLaterHandler)
{
    const Ending& ending = GetParam();
    bool callerResumed = false;
    bool callerSawTheEnd = false;
    // The click ends the program while activation is inside ProcessPendingEvents. The end must
    // surface there as an exception, even for EndProgram; it is rethrown so the platform still
    // receives it, and callerResumed must stay false.
    events.onClick = [&] { ending.end(platform); };
    events.onActivate = [&] {
        // As loading does: let pending events through, then go on.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        // postEvent takes ownership of a heap event, so clones are posted instead of the stack
        // objects. Both are then handled inside ProcessPendingEvents.
        QApplication::postEvent(&picture1(), press.clone());
        QApplication::postEvent(&picture1(), release.clone());
        try {
            platform.ProcessPendingEvents();
        } catch (...) {
            callerSawTheEnd = true;
            throw;
        }
        callerResumed = true;
    };

    ::testing::internal::CaptureStderr();
    // Stderr is captured across activation because that is when the ending is reported.
    showAndActivate();
    const std::string written = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(events.clicks, 1);
    EXPECT_TRUE(callerSawTheEnd);
    EXPECT_FALSE(callerResumed);
    EXPECT_TRUE(platform.isEnding());
    EXPECT_EQ(platform.exitStatus(), ending.status);
    if (ending.stderrMentions) {
        EXPECT_NE(written.find(ending.stderrMentions), std::string::npos) << written;
        // The report is exactly one line, equal to errorLine plus a newline.
        EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1) << written;
        EXPECT_EQ(platform.errorLine() + "\n", written);
    } else {
        EXPECT_EQ(written, "");
    }

    // Nothing more reaches a handler: no tick, no key, no click.
    EXPECT_FALSE(platform.timer1().isTicking());
    // After the end, Timer1 is stopped, and a key and a click within 60 ms (more than Timer1's 50
    // ms interval) must reach no handler.
    const int ticks = events.ticks;
    QTest::keyClick(&picture1(), Qt::Key_A);
    QTest::mouseClick(&picture1(), Qt::LeftButton);
    QTest::qWait(60);
    EXPECT_EQ(events.ticks, ticks);
    EXPECT_TRUE(events.keys.empty());
    EXPECT_EQ(events.clicks, 1);
}

// EndProgram ends with status 0 and writes nothing. Each RuntimeError kind, and any other std
// exception, ends with status 1 and a line containing its message. Test names come from
// Ending::name.
INSTANTIATE_TEST_SUITE_P(
    Endings, EndingTest,
    ::testing::Values(
        Ending{"EndProgram", [](QtPlatform& p) { p.EndProgram(); }, 0, nullptr},
        Ending{"IndexError",
               [](QtPlatform&) { throw RuntimeError(RuntimeError::Kind::IndexOutOfBounds, "frames(36)"); }, 1,
               "index out of bounds: frames(36)"},
        Ending{"FloatingPointError",
               [](QtPlatform&) { throw RuntimeError(RuntimeError::Kind::FloatingPoint, "overflow"); }, 1,
               "floating-point fault: overflow"},
        Ending{"UnexpectedException", [](QtPlatform&) { throw std::out_of_range("array::at"); }, 1,
               "array::at"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QtPlatformTest, TheCloseBoxEndsTheProgramWithStatusZero)
{
    showAndActivate();
    // Closing the window counts as a normal end: status 0, with an empty error line.
    platform.window().close();
    EXPECT_TRUE(platform.isEnding());
    EXPECT_EQ(platform.exitStatus(), 0);
    EXPECT_EQ(platform.errorLine(), "");
}

TEST_F(QtPlatformTest, PicturesAreDrawnUnscaledAtTheTopLeftOverAPlainBackground)
{
    showAndActivate();
    const QColor background = picture1().palette().window().color();
    const auto pixel = [&](int x, int y) { return picture1().grab().toImage().pixelColor(x, y); };
    // JPEG encoding at quality 95 shifts a flat colour slightly, so each channel may differ by up
    // to 6.
    const auto near = [](QColor a, test::Rgb b) {
        return std::abs(a.red() - b.r) <= 6 && std::abs(a.green() - b.g) <= 6 && std::abs(a.blue() - b.b) <= 6;
    };

    ASSERT_EQ(platform.SetPicture(PictureArea::Picture1, platform.GetPicture({9})), 0);
    QTest::qWait(50);
    EXPECT_TRUE(near(pixel(0, 0), test::HolderColour(9)));
    EXPECT_TRUE(near(pixel(999, 639), test::HolderColour(9)));
    // Pictures are 1000 x 640, so (999, 639) is the last picture pixel. (1000, 0) and (0, 640)
    // show background, which proves the picture was not stretched to the 1002 x 768 widget.
    EXPECT_EQ(pixel(1000, 0), background);
    EXPECT_EQ(pixel(0, 640), background);

    // A null picture clears the area back to plain background.
    ASSERT_EQ(platform.SetPicture(PictureArea::Picture1, nullptr), 0);
    QTest::qWait(50);
    EXPECT_EQ(pixel(0, 0), background);
}

TEST_F(QtPlatformTest, RepaintsComeAtMostOncePerDisplayRefresh)
{
    showAndActivate();
    // Only counts paint events; returning false lets each one through to be painted.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    picture1().installEventFilter(&counter);
    // The wait and reset keep paints caused by showing the window out of the count.
    QTest::qWait(50);
    counter.paints = 0;

    // Far more picture changes than refreshes, as 1 ms ticks give.
    QElapsedTimer clock;
    clock.start();
    // Cycles holders 1 to 32. The last pass, i = 2999, sets holder 1 + 2999 % 32 = 24, which is
    // also 3000 % 32 as used below.
    for (int i = 0; i < 3000; ++i) {
        platform.SetPicture(PictureArea::Picture1, platform.GetPicture({1 + i % kHolderCount}));
        QApplication::processEvents();
    }
    const qint64 elapsed = clock.elapsed();
    const double refreshMs = 1000.0 / picture1().screen()->refreshRate();
    // At 60 Hz a refresh takes about 16.7 ms, so 500 ms of changes may cause at most about 30 + 2
    // = 32 paints.
    EXPECT_LE(counter.paints, elapsed / refreshMs + 2) << elapsed << " ms";

    // The last picture set is the one that ends up shown.
    QTest::qWait(50);
    // Holder 24 was the last one set, so coalescing paints must not lose the final change.
    EXPECT_EQ(picture1().shownPicture(), platform.GetPicture({3000 % kHolderCount}));
    EXPECT_GE(counter.paints, 1);
}

} // namespace
} // namespace gelmor
