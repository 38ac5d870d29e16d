// Random input through the real Qt platform, built from the program's own
// embedded description: a long storm once the frames are loaded, and another
// while Form_Activate loads them. After every handler the window's invariants
// must hold; nothing may end the program but the Esc that closes each run.

#include "gelmor.h"
#include "frame_table_view.h"
#include "frame_decoding.h"
#include "picture_widget.h"
#include "qt_platform.h"
#include "storm_events.h"
#include "tick_timer.h"
#include "window_description.h"
#include "window_events.h"
#include "window_invariants.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>

#include <functional>
#include <set>
#include <string>

namespace gelmor::testing {
namespace {

constexpr std::uint32_t kSeed = 20240611;

// Runs the real handlers and checks the window after each one returns.
class CheckedEvents final : public WindowEvents {
public:
    CheckedEvents(Gelmor& window, QtPlatform& platform) : window_(window), handlers_(window), platform_(platform) {}

    void activate() override
    {
        noteEnding();
        loading = true;
        if (onLoadingStarts)
            onLoadingStarts();
        handlers_.activate();
        loading = false;
        activated = true;
        check("activation");
    }
    void click() override
    {
        noteEnding();
        unchangedPicture([&] { handlers_.click(); }, "click");
    }
    void doubleClick() override
    {
        noteEnding();
        handlers_.doubleClick();
    }
    void keyPress(std::int16_t code) override
    {
        noteEnding();
        lastKey = code;
        ++keys;
        unchangedPicture([&] { handlers_.keyPress(code); }, "key");
    }
    void mouseMove(std::int16_t button, std::int16_t shift, float x, float y) override
    {
        noteEnding();
        ++moves;
        unchangedPicture([&] { handlers_.mouseMove(button, shift, x, y); }, "pointer move");
        // Over the visible picture the pointer sets 1 or 2 ms.
        const bool overPicture = x >= 0 && x < 14.9f && y >= 0 && y < 25.0f;
        const std::int32_t interval = platform_.timer1().interval();
        if (window_.nm == 0 && overPicture && interval != 1 && interval != 2)
            fail("pointer move to " + std::to_string(x) + ", " + std::to_string(y) + " set " +
                 std::to_string(interval) + " ms");
    }
    void tick() override
    {
        noteEnding();
        ++ticks;
        handlers_.tick();
        if (platform_.picture1().shownPicture() != SlotToShow(window_))
            fail("a tick showed another picture than slot 16 x hl + l");
        check("tick");
    }

    // During loading: which fill level (holders copied so far) each handler saw.
    void noteLoadingProgress()
    {
        int filled = 0;
        while (filled < 32 && FrameTableView::slot(window_, filled))
            ++filled;
        fillLevelsSeen.insert(filled);
    }

    bool loading = false;
    bool activated = false;
    std::function<void()> onLoadingStarts;
    std::function<void()> duringLoading;  // after each handler that runs while loading

    long keys = 0, moves = 0, ticks = 0;
    long handlersAfterEnding = 0;  // must stay 0: nothing runs once the program ends
    std::int16_t lastKey = 0;
    long violations = 0;
    std::string firstViolation;
    std::set<int> fillLevelsSeen;

private:
    void noteEnding()
    {
        if (platform_.isEnding())
            ++handlersAfterEnding;
    }

    template <typename Run>
    void unchangedPicture(Run&& run, const char* what)
    {
        const PictureRef before = platform_.picture1().shownPicture();
        run();
        if (platform_.picture1().shownPicture() != before)
            fail(std::string(what) + " changed the picture");
        check(what);
    }

    void check(const char* after)
    {
        const std::string problem = FieldViolation(window_);
        if (!problem.empty())
            fail(problem + " after a " + after);
        if (loading) {
            noteLoadingProgress();
            if (duringLoading)
                duringLoading();
        }
    }

    void fail(const std::string& what)
    {
        if (violations++ == 0)
            firstViolation = what;
    }

    Gelmor& window_;
    GelmorEvents handlers_;
    QtPlatform& platform_;
};

class EventStorm : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        description_ = new WindowDescription(ReadWindowTable(EmbeddedWindowTable()));
        pictures_ = new HolderPictures(ParallelFrameDecoding(description_->holderJpeg).join());
    }
    static void TearDownTestSuite()
    {
        delete pictures_;
        delete description_;
    }

    QtPlatform platform{*description_, *pictures_};
    Gelmor window{platform};
    CheckedEvents events{window, platform};
    StormSource source{kSeed};

    QWidget& picture1() { return platform.picture1(); }

    // Esc, from Qt's queue, must end the event loop with status 0.
    void endWithEscape()
    {
        QCoreApplication::postEvent(&picture1(),
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, "\x1b"));
        EXPECT_EQ(QApplication::exec(), 0);
        EXPECT_TRUE(platform.isEnding());
        EXPECT_EQ(platform.exitStatus(), 0);
        EXPECT_EQ(platform.errorLine(), "");
    }

    static inline WindowDescription* description_ = nullptr;
    static inline HolderPictures* pictures_ = nullptr;
};

TEST_F(EventStorm, TwoHundredThousandEventsKeepTheInvariants)
{
    platform.showWindow(events);
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.activated; }, 10000));

    constexpr long kEvents = 200'000;
    long streamTicks = 0;
    for (long i = 0; i < kEvents; ++i) {
        const StormEvent e = source.next();
        const long keysBefore = events.keys, movesBefore = events.moves, ticksBefore = events.ticks;
        Deliver(e, picture1(), platform.timer1(), /*queued=*/false);
        ASSERT_FALSE(platform.isEnding()) << "event " << i << " ended the program: " << platform.errorLine();
        // Each character code reaches the key handler once, unchanged.
        if (e.kind == StormEvent::Kind::Key) {
            ASSERT_EQ(events.keys, keysBefore + 1) << "code " << e.code;
            ASSERT_EQ(static_cast<std::uint16_t>(events.lastKey), e.code);
        }
        if (e.kind == StormEvent::Kind::Move) {
            ASSERT_EQ(events.moves, movesBefore + 1);
        }
        if (e.kind == StormEvent::Kind::NoHandler) {
            ASSERT_EQ(events.keys + events.moves + events.ticks, keysBefore + movesBefore + ticksBefore);
        }
        if (e.kind == StormEvent::Kind::Tick)
            ++streamTicks;
        // Let the real Timer1 tick now and then, at whatever interval the
        // pointer last set (1 or 2 ms over the picture), and let Qt repaint.
        if (i % 64 == 0)
            QCoreApplication::processEvents();
        if (i % 1000 == 0 && window.nm == 0) {
            QMouseEvent overPicture(QEvent::MouseMove, QPointF(500, 300), picture1().mapToGlobal(QPointF(500, 300)),
                                    Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&picture1(), &overPicture);
            // Timer1 now ticks every millisecond: wait for a few of them.
            QElapsedTimer waited;
            waited.start();
            while (waited.elapsed() < 3)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    EXPECT_EQ(events.violations, 0) << events.firstViolation;
    EXPECT_GE(source.keysGiven(), StormSource::kKeyCodes) << "not every character code was pressed";
    std::printf("storm: %ld events: %ld keys, %ld moves, %ld ticks (%ld of them from the running Timer1)\n",
                kEvents, events.keys, events.moves, events.ticks, events.ticks - streamTicks);
    endWithEscape();
}

// Input arriving while the frames load is handled inside Form_Activate's
// ProcessPendingEvents calls. Each handler that runs there queues one more
// event, so every call finds a full queue.
TEST_F(EventStorm, StormDuringLoadingKeepsTheInvariants)
{
    constexpr int kQueued = 1500;
    long budget = 60'000;
    auto queueOne = [&] {
        if (budget-- > 0)
            Deliver(source.next(), picture1(), platform.timer1(), /*queued=*/true);
    };
    events.onLoadingStarts = [&] {
        for (int i = 0; i < kQueued; ++i)
            queueOne();
    };
    events.duringLoading = queueOne;

    platform.showWindow(events);
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.activated || platform.isEnding(); }, 20000));
    ASSERT_FALSE(platform.isEnding()) << platform.errorLine();

    EXPECT_EQ(events.violations, 0) << events.firstViolation;
    // Handlers ran inside every one of the 31 calls: after holder 2 was
    // copied, after holder 3, ..., after holder 32.
    std::set<int> everyCall;
    for (int filled = 2; filled <= 32; ++filled)
        everyCall.insert(filled);
    EXPECT_EQ(events.fillLevelsSeen, everyCall);
    EXPECT_EQ(window.n, 1);
    EXPECT_EQ(window.hl, 0);
    std::printf("loading storm: %ld keys, %ld moves, %ld ticks handled\n", events.keys, events.moves, events.ticks);
    endWithEscape();
}

// A run-time error inside a ProcessPendingEvents call of loading ends the
// program there: the report, status 1, no later handler, no further copies.
// A pointer move so far outside the window that its interval no longer fits
// in 32 bits raises the floating-point error.
TEST_F(EventStorm, RunTimeErrorDuringLoadingEndsTheProgramThere)
{
    events.onLoadingStarts = [&] {
        const QPointF far(1.0e8, 1.0e8);
        QCoreApplication::postEvent(&picture1(), new QMouseEvent(QEvent::MouseMove, far, picture1().mapToGlobal(far),
                                                                 Qt::NoButton, Qt::NoButton, Qt::NoModifier));
        for (int i = 0; i < 100; ++i)
            Deliver(source.next(), picture1(), platform.timer1(), /*queued=*/true);
    };
    platform.showWindow(events);
    ASSERT_TRUE(QTest::qWaitFor([&] { return platform.isEnding(); }, 10000));
    QTest::qWait(20);

    EXPECT_EQ(platform.exitStatus(), 1);
    EXPECT_EQ(platform.errorLine().rfind("gelmor: run-time error: floating-point fault", 0), 0u) << platform.errorLine();
    EXPECT_FALSE(events.activated);
    EXPECT_EQ(events.moves, 1);
    EXPECT_EQ(events.keys, 0) << "a key queued after the move was handled";
    EXPECT_EQ(events.handlersAfterEnding, 0);
    EXPECT_FALSE(FrameTableView::slot(window, 2)) << "loading went on after the error";
}

} // namespace
} // namespace gelmor::testing
