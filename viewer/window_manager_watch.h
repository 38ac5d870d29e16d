#pragma once

// Tells when the window manager states, or changes, what it does around a
// top-level window: the widths of the frame it draws, or the work area that
// it leaves to windows. A window manager that starts after the program, or
// that tells its frame only once it has taken the window on, makes both
// known only after the window is shown.

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <array>
#include <cstdint>
#include <memory>

namespace gelmor {

class WindowManagerWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // A watch on the X window `window`; null where the application is not on X.
    static std::unique_ptr<WindowManagerWatch> ForWindow(std::uint32_t window);
    ~WindowManagerWatch() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    // Each once for any number of changes that come together.
    void frameChanged();
    void workAreaChanged();
    // A window manager took over the screen, or left it.
    void windowManagerChanged();

private:
    enum Atom { FrameExtents, WorkArea, WindowManagerCheck, AtomCount };
    using Atoms = std::array<std::uint32_t, AtomCount>;
    WindowManagerWatch(std::uint32_t window, std::uint32_t root, const Atoms& atoms);

    void report(void (WindowManagerWatch::*signal)(), bool& pending);

    std::uint32_t window_, root_;
    Atoms atoms_;
    bool frameReportPending_ = false;
    bool workAreaReportPending_ = false;
    bool windowManagerReportPending_ = false;
};

} // namespace gelmor
