#include "qt_platform.h"

#include "main_window.h"
#include "picture_widget.h"
#include "runtime_error_report.h"
#include "tick_timer.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <cstdio>
#include <cstring>
#include <utility>

namespace gelmor {

namespace {

QSize TwipsToPixels(std::int32_t width, std::int32_t height)
{
    return {width / kTwipsPerPixel, height / kTwipsPerPixel};
}

} // namespace

QtPlatform::QtPlatform(const WindowDescription& description, HolderPictures pictures)
    : QtPlatform(description, PictureSource())
{
    pictures_ = std::move(pictures);
}

QtPlatform::QtPlatform(const WindowDescription& description, PictureSource pictures)
    : pictureSource_(std::move(pictures))
{
    // The caption's characters are 8-bit; every one of them is kept, the
    // leading and inner runs of blanks included.
    window_ = std::make_unique<MainWindow>(
        QString::fromLatin1(description.caption.data(), static_cast<qsizetype>(description.caption.size())),
        TwipsToPixels(description.clientWidth, description.clientHeight));

    const UserScale scale{description.scaleLeft, description.scaleTop, description.scaleWidth,
                          description.scaleHeight};
    picture1_ = new PictureWidget(TwipsToPixels(description.pictureWidth, description.pictureHeight),
                                  scale, window_.get());
    picture1_->move(description.pictureLeft / kTwipsPerPixel, description.pictureTop / kTwipsPerPixel);
    picture1_->setObjectName(QStringLiteral("Picture1"));
    picture1_->setFocus();

    connect(picture1_, &PictureWidget::clicked, this, [this] { deliver([](WindowEvents& e) { e.click(); }); });
    connect(picture1_, &PictureWidget::doubleClicked, this,
            [this] { deliver([](WindowEvents& e) { e.doubleClick(); }); });
    connect(picture1_, &PictureWidget::keyPressed, this,
            [this](std::int16_t key) { deliver([key](WindowEvents& e) { e.keyPress(key); }); });
    connect(picture1_, &PictureWidget::pointerMoved, this,
            [this](std::int16_t button, std::int16_t shift, float x, float y) {
                deliver([=](WindowEvents& e) { e.mouseMove(button, shift, x, y); });
            });
    connect(window_.get(), &MainWindow::firstActivated, this, [this] {
        // Run from the event loop, not nested inside the activation event.
        QMetaObject::invokeMethod(
            this, [this] { deliver([](WindowEvents& e) { e.activate(); }); }, Qt::QueuedConnection);
    });
    connect(window_.get(), &MainWindow::closedByUser, this, [this] { endProgram(0); });

    // Timer1 runs from the moment the window exists.
    timer1_ = new TickTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    connect(timer1_, &TickTimer::tick, this, [this] { deliver([](WindowEvents& e) { e.tick(); }); });
    // A window whose frames never move would be no use; better to say so now,
    // before any handler runs, than at the first pointer move.
    if (timer1_->setInterval(description.timerInterval) != 0)
        throw WindowBuildError(std::string("the frame timer cannot be started: ") +
                               std::strerror(timer1_->lastError()));
}

QtPlatform::~QtPlatform()
{
    timer1_->stop();
}

void QtPlatform::showWindow(WindowEvents& events)
{
    events_ = &events;
    window_->showAndActivate();
    picture1_->setFocus();
}

// The holders get their pictures at the first event that could reach a
// handler, which lets start-up show the window while the decoding finishes.
// A picture that cannot be decoded ends the program before any handler runs.
bool QtPlatform::takePictures()
{
    if (!pictureSource_)
        return true;
    try {
        pictures_ = std::exchange(pictureSource_, nullptr)();
        return true;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "gelmor: %s\n", error.what());
        std::fflush(stderr);
        endProgram(1);
        return false;
    }
}

template <typename Handler>
void QtPlatform::deliver(Handler&& handler)
{
    if (ending_ || events_ == nullptr || !takePictures())
        return;
    try {
        handler(*events_);
    } catch (const ProgramEnded& ended) {
        if (!ending_)
            ending_reason_ = std::current_exception();
        endProgram(ended.status);
    } catch (const RuntimeError& error) {
        failWith(error);
    } catch (const std::exception& error) {
        // Failed calls that a handler did not raise itself are run-time errors too.
        failWith(RuntimeError(RuntimeError::Kind::PlatformCall, error.what()));
    } catch (...) {
        failWith(RuntimeError(RuntimeError::Kind::PlatformCall, "unknown failure"));
    }
}

void QtPlatform::endProgram(int status)
{
    if (ending_)
        return;
    ending_ = true;
    exitStatus_ = status;
    if (!ending_reason_)
        ending_reason_ = std::make_exception_ptr(ProgramEnded{status});
    timer1_->stop();
    QCoreApplication::exit(status);
}

void QtPlatform::failWith(const RuntimeError& error)
{
    // Only the first error counts: the program is already ending after it.
    if (ending_)
        return;
    ending_reason_ = std::make_exception_ptr(error);
    errorLine_ = RuntimeErrorLine(error);
    std::fprintf(stderr, "%s\n", errorLine_.c_str());
    std::fflush(stderr);
    endProgram(1);
}

PictureRef QtPlatform::GetPicture(ImageHolder holder)
{
    if (holder.number < 1 || holder.number > kHolderCount)
        return {};
    return pictures_[static_cast<std::size_t>(holder.number - 1)];
}

int QtPlatform::SetPicture(PictureArea, const PictureRef& picture)
{
    picture1_->showPicture(picture);
    return 0;
}

int QtPlatform::SetInterval(Timer, std::int32_t milliseconds)
{
    return timer1_->setInterval(milliseconds);
}

void QtPlatform::ProcessPendingEvents()
{
    if (!ending_)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    // A handler that ran inside ended the program: the caller must not go on.
    if (ending_)
        std::rethrow_exception(ending_reason_);
}

void QtPlatform::EndProgram()
{
    throw ProgramEnded{0};
}

} // namespace gelmor
