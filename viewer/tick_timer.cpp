#include "tick_timer.h"

#include <QSocketNotifier>

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace gelmor {

namespace {

// The most deadlines that one wake-up turns into ticks.
constexpr std::uint64_t kMostTicksMadeUp = 4;

} // namespace

TickTimer::TickTimer(QObject* parent) : QObject(parent)
{
    fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ < 0) {
        lastError_ = errno;
        return;
    }
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TickTimer::onReadable);
}

TickTimer::~TickTimer()
{
    delete notifier_;
    if (fd_ >= 0)
        ::close(fd_);
}

bool TickTimer::arm(std::int32_t milliseconds)
{
    if (fd_ < 0)
        return false;
    // The first deadline is one period away, and each later one a period
    // after the last; an all-zero setting disarms the timer.
    itimerspec period{};
    if (milliseconds > 0) {
        period.it_interval.tv_sec = milliseconds / 1000;
        period.it_interval.tv_nsec = static_cast<long>(milliseconds % 1000) * 1'000'000L;
        period.it_value = period.it_interval;
    }
    if (timerfd_settime(fd_, 0, &period, nullptr) != 0) {
        lastError_ = errno;
        return false;
    }
    return true;
}

int TickTimer::setInterval(std::int32_t milliseconds)
{
    if (stopped_ || milliseconds == interval_)
        return 0;
    if (!arm(milliseconds))
        return -1;
    interval_ = milliseconds;
    return 0;
}

void TickTimer::stop()
{
    stopped_ = true;
    arm(0);
    if (notifier_)
        notifier_->setEnabled(false);
}

void TickTimer::onReadable()
{
    std::uint64_t expirations = 0;
    const ssize_t got = ::read(fd_, &expirations, sizeof expirations);
    // Nothing to read: a pause or a new interval came after the notifier
    // fired, and the expiration was withdrawn.
    if (got != static_cast<ssize_t>(sizeof expirations) || !isTicking())
        return;
    // One tick per deadline passed, so a short hold-up (a paint at a 1 ms
    // interval) loses no tick; a long one (the loop stalled) is not made up in
    // a burst: past a few deadlines the rest are dropped.
    const std::uint64_t due = expirations < kMostTicksMadeUp ? expirations : kMostTicksMadeUp;
    for (std::uint64_t i = 0; i < due && isTicking(); ++i)
        emit tick();
}

} // namespace gelmor
