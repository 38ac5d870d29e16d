// The program as shipped, with a counter on the way into the window's
// handlers: the benchmark's view of the tick rate and the paint rate. It runs
// the same start-up and the same platform; only the counting is added.
//
// Every 250 ms it prints "<ms since start> <ticks so far> <paints so far>"
// on stdout; the first line is "refresh <Hz>", the display's refresh rate.

#include "qt_platform.h"
#include "picture_widget.h"
#include "start_up.h"
#include "window_events.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <cstdint>
#include <cstdio>
#include <memory>

namespace {

using namespace gelmor;

class CountingEvents final : public WindowEvents, public QObject {
public:
    CountingEvents(QtPlatform& platform, WindowEvents& handlers) : handlers_(handlers)
    {
        platform.picture1().installEventFilter(this);
        clock_.start();
        report_.setInterval(250);
        QObject::connect(&report_, &QTimer::timeout, [this] {
            std::printf("%lld %llu %llu\n", static_cast<long long>(clock_.elapsed()),
                        static_cast<unsigned long long>(ticks_), static_cast<unsigned long long>(paints_));
            std::fflush(stdout);
        });
        report_.start();
        const QScreen* screen = QGuiApplication::primaryScreen();
        std::printf("refresh %.1f\n", screen ? screen->refreshRate() : 0.0);
    }

    void activate() override { handlers_.activate(); }
    void click() override { handlers_.click(); }
    void doubleClick() override { handlers_.doubleClick(); }
    void keyPress(std::int16_t keyAscii) override { handlers_.keyPress(keyAscii); }
    void mouseMove(std::int16_t button, std::int16_t shift, float x, float y) override
    {
        handlers_.mouseMove(button, shift, x, y);
    }
    void tick() override
    {
        ++ticks_;
        handlers_.tick();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints_;
        return false;
    }

private:
    WindowEvents& handlers_;
    QElapsedTimer clock_;
    QTimer report_;
    std::uint64_t ticks_ = 0;
    std::uint64_t paints_ = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    std::unique_ptr<CountingEvents> counting;
    return RunProgram(argc, argv, [&counting](QtPlatform& platform, WindowEvents& handlers) -> WindowEvents& {
        counting = std::make_unique<CountingEvents>(platform, handlers);
        return *counting;
    });
}
