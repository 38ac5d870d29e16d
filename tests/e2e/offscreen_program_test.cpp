// The whole program offscreen: the window built from the embedded description,
// the real handlers and the real Timer1, driven with synthetic key and mouse
// events. What Picture1 shows is judged by rendering it and matching the
// rendering against the frame files, never by the window's fields.

#include "gelmor.h"
#include "frame_decoding.h"
#include "picture_widget.h"
#include "qt_platform.h"
#include "reference_frames.h"
#include "window_description.h"
#include "window_events.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>
#include <vector>

namespace gelmor {
namespace {

constexpr int kFramesPerSet = 16;
// Generous: the machine may be busy, and nothing here measures speed.
constexpr int kWaitMs = 30000;

// Frame numbers are 1-based: set 0 holds frames 1 to 16, set 1 frames 17 to 32.
int Stepped(int frame, int by)
{
    const int set = (frame - 1) / kFramesPerSet;
    const int phase = ((frame - 1) % kFramesPerSet + by + 2 * kFramesPerSet) % kFramesPerSet;
    return set * kFramesPerSet + phase + 1;
}

int InOtherSet(int frame)
{
    return frame <= kFramesPerSet ? frame + kFramesPerSet : frame - kFramesPerSet;
}

// The program's own handlers, with a look at the screen after activation and
// after every tick that follows it.
class WatchedEvents final : public WindowEvents {
public:
    WatchedEvents(Gelmor& window, std::function<int()> shownFrame)
        : real_(window), shownFrame_(std::move(shownFrame))
    {
    }

    void activate() override
    {
        real_.activate();
        activated = true;
        shownAfterActivation = shownFrame_();
    }
    void tick() override
    {
        real_.tick();
        if (activated)
            shownAfterTick.push_back(shownFrame_());
    }
    void click() override
    {
        noteInput();
        real_.click();
    }
    void doubleClick() override
    {
        noteInput();
        real_.doubleClick();
    }
    void keyPress(std::int16_t key) override
    {
        noteInput();
        real_.keyPress(key);
    }
    void mouseMove(std::int16_t button, std::int16_t shift, float x, float y) override
    {
        noteInput();
        real_.mouseMove(button, shift, x, y);
    }

    bool activated = false;
    int shownAfterActivation = 0;
    std::vector<int> shownAfterTick;
    int inputs = 0;
    // How many ticks had been seen when the latest input arrived.
    std::size_t ticksBeforeLastInput = 0;

private:
    void noteInput()
    {
        ++inputs;
        ticksBeforeLastInput = shownAfterTick.size();
    }

    GelmorEvents real_;
    std::function<int()> shownFrame_;
};

class WholeProgram : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        description_ = new WindowDescription(ReadWindowTable(EmbeddedWindowTable()));
        pictures_ = new HolderPictures(ParallelFrameDecoding(description_->holderJpeg).join());
        references_ = new e2e::ReferenceFrames;
        QString error;
        if (!references_->load(GELMOR_FRAMES_DIR, &error))
            FAIL() << error.toStdString();
    }
    static void TearDownTestSuite()
    {
        delete references_;
        delete pictures_;
        delete description_;
    }

    void SetUp() override { ASSERT_EQ(references_->count(), 2 * kFramesPerSet); }

    PictureWidget& picture1() { return platform.picture1(); }

    // The frame Picture1 shows now, as rendered; 0 when no frame fits.
    int shownFrame()
    {
        const QImage shot = picture1().grab().toImage();
        return references_->identify(shot, QPoint(0, 0)).frame;
    }

    // Shows the window and waits until activation has loaded the frames.
    void start()
    {
        platform.showWindow(events);
        ASSERT_TRUE(QTest::qWaitFor([&] { return events.activated; }, kWaitMs));
    }

    // Lets `count` more ticks run; the frames shown after each of them.
    std::vector<int> nextTicks(int count) { return ticksFrom(events.shownAfterTick.size(), count); }

    // Sends input, waits until it has reached the window, and returns the
    // frames shown after each of the `count` ticks that follow its arrival.
    std::vector<int> ticksAfter(const std::function<void()>& send, int count)
    {
        const int before = events.inputs;
        send();
        EXPECT_TRUE(QTest::qWaitFor([&] { return events.inputs > before; }, kWaitMs)) << "input never arrived";
        return ticksFrom(events.ticksBeforeLastInput, count);
    }

    std::vector<int> ticksFrom(std::size_t from, int count)
    {
        const bool ticked = QTest::qWaitFor(
            [&] { return events.shownAfterTick.size() >= from + static_cast<std::size_t>(count); }, kWaitMs);
        EXPECT_TRUE(ticked) << "fewer than " << count << " ticks";
        if (!ticked)
            return {};
        return {events.shownAfterTick.begin() + static_cast<std::ptrdiff_t>(from),
                events.shownAfterTick.begin() + static_cast<std::ptrdiff_t>(from) + count};
    }

    int lastShown() const { return events.shownAfterTick.empty() ? 0 : events.shownAfterTick.back(); }

    std::function<void()> press(char character)
    {
        return [this, character] { QTest::keyClick(&picture1(), character); };
    }

    static inline WindowDescription* description_ = nullptr;
    static inline HolderPictures* pictures_ = nullptr;
    static inline e2e::ReferenceFrames* references_ = nullptr;

    QtPlatform platform{*description_, *pictures_};
    Gelmor window{platform};
    WatchedEvents events{window, [this] { return shownFrame(); }};
};

TEST_F(WholeProgram, StartsOnFrameOneThenShowsTheNextFrameEachTick)
{
    start();
    EXPECT_EQ(events.shownAfterActivation, 1);

    // Once round the cycle and on: frame 16 wraps to frame 1 of the same set.
    std::vector<int> expected;
    for (int tick = 1; tick <= 18; ++tick)
        expected.push_back(Stepped(1, tick));
    // Ticks may have come between activation and this point; all are kept.
    nextTicks(18);
    const std::vector<int> first(events.shownAfterTick.begin(), events.shownAfterTick.begin() + 18);
    EXPECT_EQ(first, expected);
}

TEST_F(WholeProgram, PeriodStopsTheCycleAndThePictureStays)
{
    start();
    nextTicks(3);
    const int running = lastShown();
    ASSERT_NE(running, 0);

    // From the start-up run "." steps one frame as it stops.
    const std::vector<int> after = ticksAfter(press('.'), 4);
    EXPECT_EQ(after, std::vector<int>(4, Stepped(running, 1)));
    EXPECT_EQ(shownFrame(), Stepped(running, 1));
}

TEST_F(WholeProgram, SpaceShowsTheOtherSetsPictureAtTheSamePhase)
{
    start();
    nextTicks(2);
    const int running = lastShown();
    ASSERT_GE(running, 1);
    ASSERT_LE(running, kFramesPerSet);

    // Running: the cycle goes on, in the other set.
    EXPECT_EQ(ticksAfter(press(' '), 3),
              (std::vector<int>{InOtherSet(Stepped(running, 1)), InOtherSet(Stepped(running, 2)),
                                InOtherSet(Stepped(running, 3))}));

    // Stopped: the same phase, back in set 0.
    const int stopped = ticksAfter(press('.'), 1).at(0);
    ASSERT_GT(stopped, kFramesPerSet);
    EXPECT_EQ(ticksAfter(press(' '), 2), std::vector<int>(2, InOtherSet(stopped)));
}

TEST_F(WholeProgram, AfterAClickPointerMovesStepTheFrames)
{
    start();
    nextTicks(2);
    QPoint at(100, 100);
    QTest::mouseClick(&picture1(), Qt::LeftButton, Qt::NoModifier, at);

    // Each move, judged against the one before, leaves one step for the next
    // tick: right or down forward, up or left back.
    const struct {
        QPoint by;
        int step;
    } moves[] = {
        {{40, 0}, +1}, {{0, 30}, +1}, {{25, 25}, +1}, {{-10, 0}, -1}, {{0, -10}, -1}, {{60, 40}, +1},
    };
    int previous = 0;
    for (const auto& move : moves) {
        at += move.by;
        const std::vector<int> after = ticksAfter([&] { QTest::mouseMove(&picture1(), at); }, 1);
        ASSERT_EQ(after.size(), 1u);
        if (previous != 0) {
            EXPECT_EQ(after[0], Stepped(previous, move.step)) << "move by " << move.by.x() << "," << move.by.y();
        }
        previous = after[0];
    }
    // Between moves the picture stands still: the pointer steps, the cycle no longer runs.
    EXPECT_EQ(nextTicks(3), std::vector<int>(3, previous));
}

TEST_F(WholeProgram, EscEndsTheProgramWithStatusZero)
{
    start();
    nextTicks(2);

    // As in the program: the event loop runs until a handler ends it.
    QTimer escape, watchdog;
    escape.setSingleShot(true);
    watchdog.setSingleShot(true);
    QObject::connect(&escape, &QTimer::timeout, [&] { QTest::keyClick(&picture1(), Qt::Key_Escape); });
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    escape.start(0);
    watchdog.start(kWaitMs);

    ::testing::internal::CaptureStderr();
    const int status = QApplication::exec();
    const std::string written = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(platform.isEnding());
    EXPECT_EQ(platform.exitStatus(), 0);
    EXPECT_EQ(written, "");

    // Nothing is shown any more: no tick reaches the window after Esc.
    const std::size_t ticks = events.shownAfterTick.size();
    QTest::qWait(200);
    EXPECT_EQ(events.shownAfterTick.size(), ticks);
}

} // namespace
} // namespace gelmor
