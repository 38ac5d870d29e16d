#pragma once

#include "frame_decoding.h"
#include "platform.h"
#include "window_description.h"
#include "window_events.h"

#include <QObject>

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace gelmor {

class MainWindow;
class PictureWidget;
class TickTimer;

// The window or one of its controls could not be built; the program cannot
// start.
class WindowBuildError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The platform of the real program: builds the window from its description,
// runs Timer1, and routes Qt's events to the window's handlers.
//
// Handlers end the program by throwing (ProgramEnded from EndProgram,
// RuntimeError for a run-time error). Every place where Qt calls into a
// handler catches both, so no exception unwinds through Qt's event loop; once
// the program is ending, no further handler runs.
class QtPlatform final : public QObject, public Platform {
    Q_OBJECT
public:
    // Gives the holders their decoded pictures. Called once, before the
    // first handler runs; it may wait for decoding still under way and may
    // throw JpegDecodeError.
    using PictureSource = std::function<HolderPictures()>;

    // Builds the window and its controls and starts Timer1; throws
    // WindowBuildError where Timer1 cannot tick. Needs a QApplication. The
    // window can be shown while `pictures` still works: no handler runs, and
    // so nothing reaches a holder, before it returns.
    QtPlatform(const WindowDescription& description, PictureSource pictures);
    QtPlatform(const WindowDescription& description, HolderPictures pictures);
    ~QtPlatform() override;

    // Routes the window's events to `events`, shows the window and asks for
    // it to become active; the first activation runs `activate` from the
    // event loop.
    void showWindow(WindowEvents& events);

    PictureRef GetPicture(ImageHolder holder) override;
    int SetPicture(PictureArea area, const PictureRef& picture) override;
    int SetInterval(Timer timer, std::int32_t milliseconds) override;
    void ProcessPendingEvents() override;
    [[noreturn]] void EndProgram() override;

    // Whether the program is ending, and with which exit status.
    bool isEnding() const { return ending_; }
    int exitStatus() const { return exitStatus_; }
    // The stderr line of the run-time error that ended the program, if any.
    const std::string& errorLine() const { return errorLine_; }

    MainWindow& window() { return *window_; }
    PictureWidget& picture1() { return *picture1_; }
    TickTimer& timer1() { return *timer1_; }

private:
    template <typename Handler>
    void deliver(Handler&& handler);
    bool takePictures();
    void endProgram(int status);
    void failWith(const RuntimeError& error);

    std::unique_ptr<MainWindow> window_;
    PictureWidget* picture1_ = nullptr;  // owned by window_
    TickTimer* timer1_ = nullptr;        // owned by this
    PictureSource pictureSource_;
    HolderPictures pictures_;
    WindowEvents* events_ = nullptr;

    bool ending_ = false;
    int exitStatus_ = 0;
    std::string errorLine_;
    // What ended the program inside a handler, thrown again at the end of
    // ProcessPendingEvents so that the handler that called it stops too.
    std::exception_ptr ending_reason_;
};

} // namespace gelmor
