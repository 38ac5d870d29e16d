#pragma once

#include <QObject>

#include <cstdint>

class QSocketNotifier;

namespace gelmor {

// A periodic timer on fixed deadlines. QTimer re-arms from the moment its
// slot returns, which loses a sizeable share of the ticks at 1 or 2 ms; a
// Linux timerfd with a periodic interval keeps the deadlines where they were.
// If the event loop falls a few deadlines behind, each one still gets its
// tick; beyond that the missed deadlines are dropped, so no backlog builds
// up. Ticks arrive on the thread that owns it.
class TickTimer : public QObject {
    Q_OBJECT
public:
    explicit TickTimer(QObject* parent = nullptr);
    ~TickTimer() override;

    // Runs at `milliseconds` from now on. Setting the interval it already has
    // changes nothing, so a stream of equal settings never holds a tick back.
    // An interval of 0 or less pauses the ticks until a positive one is set.
    // Returns 0, or -1 when the system refuses the timer.
    int setInterval(std::int32_t milliseconds);

    // Stops for good: no tick after this.
    void stop();

    std::int32_t interval() const { return interval_; }
    // The system's error number of the last refusal, 0 if none.
    int lastError() const { return lastError_; }
    bool isTicking() const { return interval_ > 0 && !stopped_; }

signals:
    void tick();

private:
    void onReadable();
    bool arm(std::int32_t milliseconds);

    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    std::int32_t interval_ = 0;  // as last set; the timer is disarmed at 0 or less
    bool stopped_ = false;
    int lastError_ = 0;
};

} // namespace gelmor
