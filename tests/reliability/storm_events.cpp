/*
 * StormSource draws a seeded random stream of StormEvents, and Deliver turns each one into Qt key
 * or mouse events for Picture1 or into Timer1's tick signal. Every choice, including the key-code
 * shuffle, comes from the one mt19937 in a fixed order of draws, so the same seed yields the same
 * stream.
 */
#include "storm_events.h"

#include "tick_timer.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <numeric>

namespace gelmor::testing {

namespace {

// Removed from the key codes by index: this works because the table still holds 0 to 65535 in
// order when the erase happens.
constexpr std::uint16_t kEscape = 27;

// Picture1 is 1002 x 768 pixels; the window shows its top 643 rows.
constexpr double kWidth = 1002, kVisibleHeight = 643, kHeight = 768;
// Far enough outside to give intervals of hours or negative ones, near
// enough that the interval still fits in 32 bits.
constexpr double kFarOutside = 1.0e6;

// A posted event passes to Qt, which deletes it after delivery, so ownership is released; a sent
// event stays owned here and is deleted on return.
void Send(QWidget& target, std::unique_ptr<QEvent> event, bool queued)
{
    if (queued)
        QCoreApplication::postEvent(&target, event.release());
    else
        QCoreApplication::sendEvent(&target, event.get());
}

std::unique_ptr<QEvent> Mouse(QEvent::Type type, QWidget& target, QPointF at, Qt::MouseButton button,
                              Qt::MouseButtons held, Qt::KeyboardModifiers modifiers)
{
    // The global position comes from the widget's current place on screen, so it follows the
    // window wherever it is.
    return std::make_unique<QMouseEvent>(type, at, target.mapToGlobal(at), button, held, modifiers);
}

} // namespace

StormSource::StormSource(std::uint32_t seed) : random_(seed), codes_(65536)
{
    // Erasing before the shuffle leaves 65535 codes, matching kKeyCodes.
    std::iota(codes_.begin(), codes_.end(), std::uint16_t{0});
    codes_.erase(codes_.begin() + kEscape);
    std::shuffle(codes_.begin(), codes_.end(), random_);
}

QPointF StormSource::position()
{
    // The first draw picks the region: below 0.85 the visible picture, 0.85 to 0.90 the hidden
    // band between rows 643 and 768, and the remaining tenth a square of plus or minus a million
    // on both axes.
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double where = unit(random_);
    if (where < 0.85)
        return {unit(random_) * kWidth, unit(random_) * kVisibleHeight};
    if (where < 0.90)
        return {unit(random_) * kWidth, kVisibleHeight + unit(random_) * (kHeight - kVisibleHeight)};
    std::uniform_real_distribution<double> far(-kFarOutside, kFarOutside);
    return {far(random_), far(random_)};
}

StormEvent StormSource::next()
{
    // A roll of 0 to 99 picks the kind: 0 to 35 key, 36 to 75 move, 76 to 91 tick, 92 to 97 click,
    // 98 and 99 no-handler.
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> anyButtons(0, 7), anyModifiers(0, 7);
    StormEvent e;
    const int roll = percent(random_);
    if (roll < 36) {
        e.kind = StormEvent::Kind::Key;
        // Past the end of the table the index wraps, repeating the same shuffled order; the
        // 65536th key again gets codes_[0].
        e.code = codes_[keysGiven_++ % codes_.size()];
    } else if (roll < 76) {
        e.kind = StormEvent::Kind::Move;
        e.at = position();
        // Values 0 to 7 cover every mix of Qt's left, right and middle buttons.
        e.buttons = Qt::MouseButtons::fromInt(anyButtons(random_));
        e.modifiers = Qt::KeyboardModifiers::fromInt(anyModifiers(random_) << 25);  // Shift, Control, Alt
    } else if (roll < 92) {
        e.kind = StormEvent::Kind::Tick;
    } else if (roll < 98) {
        e.kind = StormEvent::Kind::Click;
        std::uniform_real_distribution<double> x(0.0, kWidth), y(0.0, kVisibleHeight);
        e.at = {x(random_), y(random_)};
    } else {
        e.kind = StormEvent::Kind::NoHandler;
        // The three variants split 0 to 99 as 34, 33 and 33.
        e.variant = percent(random_) % 3;
        e.at = position();
    }
    return e;
}

void Deliver(const StormEvent& e, QWidget& picture1, TickTimer& timer1, bool queued)
{
    switch (e.kind) {
    case StormEvent::Kind::Key:
        // The character reaches the handler as the event's text; the key itself is left unknown.
        Send(picture1,
             std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                                         QString(QChar(e.code))),
             queued);
        return;
    case StormEvent::Kind::Move:
        Send(picture1, Mouse(QEvent::MouseMove, picture1, e.at, Qt::NoButton, e.buttons, e.modifiers), queued);
        return;
    case StormEvent::Kind::Click:
        // Press and release at one spot with the left button held only between them.
        Send(picture1, Mouse(QEvent::MouseButtonPress, picture1, e.at, Qt::LeftButton, Qt::LeftButton, {}),
             queued);
        Send(picture1, Mouse(QEvent::MouseButtonRelease, picture1, e.at, Qt::LeftButton, Qt::NoButton, {}),
             queued);
        return;
    case StormEvent::Kind::Tick:
        // Queued, the signal is emitted later from timer1's event loop instead of inside this
        // call.
        if (queued)
            QMetaObject::invokeMethod(&timer1, [&timer1] { emit timer1.tick(); }, Qt::QueuedConnection);
        else
            emit timer1.tick();
        return;
    case StormEvent::Kind::NoHandler:
        // Variant 0 is a key release, 1 a Shift press with no text, and any other value a
        // right-button press and release.
        switch (e.variant) {
        case 0:
            Send(picture1, std::make_unique<QKeyEvent>(QEvent::KeyRelease, Qt::Key_Period, Qt::NoModifier, "."),
                 queued);
            return;
        case 1:
            Send(picture1, std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier),
                 queued);
            return;
        default:
            Send(picture1, Mouse(QEvent::MouseButtonPress, picture1, e.at, Qt::RightButton, Qt::RightButton, {}),
                 queued);
            Send(picture1,
                 Mouse(QEvent::MouseButtonRelease, picture1, e.at, Qt::RightButton, Qt::NoButton, {}), queued);
            return;
        }
    }
}

} // namespace gelmor::testing
