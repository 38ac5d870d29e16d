#include "application_start.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include <unistd.h>

namespace gelmor {

std::string PreferredWindowSystem(const EnvironmentLookup& environment)
{
    if (!environment("QT_QPA_PLATFORM").empty())
        return {};
    const bool x = !environment("DISPLAY").empty();
    const bool wayland = !environment("WAYLAND_DISPLAY").empty() || environment("XDG_SESSION_TYPE") == "wayland";
    if (x && wayland)
        return "xcb;wayland";
    if (wayland)
        return "wayland";
    return {};
}

namespace {

// Sets QT_QPA_PLATFORM as PreferredWindowSystem says.
void ChooseWindowSystem()
{
    const std::string choice = PreferredWindowSystem([](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    });
    if (!choice.empty())
        setenv("QT_QPA_PLATFORM", choice.c_str(), 1);
}

// One message Qt gave while the application was starting, kept until it is
// known whether the start succeeds.
struct HeldMessage {
    QtMsgType type;
    std::string file, function, category;
    int line;
    QString text;
};

// Qt's message handler is a plain function, so the start-up's state is
// reached through globals. Messages can come from Qt's own threads as well as
// this one, also just as the start ends, so all of it is behind one lock.
struct StartUpMessages {
    std::vector<HeldMessage> held;
    std::function<void()> beforeExit;
};
std::mutex startLock;
StartUpMessages* starting = nullptr;
QtMessageHandler passOn = nullptr;  // the handler that was installed before

std::string ReasonForFailure(const QString& fatalMessage)
{
    // The platform plugin says what went wrong ("could not connect to
    // display"), under Qt's platform categories or, for some plugins, none;
    // Qt's final message and its "could not load" only say that no plugin
    // could start.
    const auto says = [](const HeldMessage& message) {
        return (message.type == QtWarningMsg || message.type == QtCriticalMsg) &&
               !message.text.contains(QLatin1String("even though it was found"));
    };
    for (const char* prefix : {"qt.qpa", ""})
        for (const HeldMessage& message : starting->held)
            if (says(message) && message.category.starts_with(prefix))
                return message.text.trimmed().toStdString();
    return fatalMessage.section(QLatin1Char('\n'), 0, 0).trimmed().toStdString();
}

void PassOn(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (passOn)
        passOn(type, context, text);
}

void HoldOrFail(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    std::unique_lock<std::mutex> guard(startLock);
    if (!starting) {
        guard.unlock();
        PassOn(type, context, text);
        return;
    }
    if (type != QtFatalMsg) {
        starting->held.push_back({type, context.file ? context.file : "", context.function ? context.function : "",
                                  context.category ? context.category : "", context.line, text});
        return;
    }
    std::fprintf(stderr, "gelmor: cannot open a window: %s\n", ReasonForFailure(text).c_str());
    std::fflush(stderr);
    if (starting->beforeExit)
        starting->beforeExit();
    // Qt is half started, and its objects are in no state to be torn down.
    _exit(1);
}

} // namespace

std::unique_ptr<QApplication> StartApplication(int& argc, char* argv[], const std::function<void()>& beforeExit)
{
    ChooseWindowSystem();
    StartUpMessages messages{{}, beforeExit};
    {
        std::lock_guard<std::mutex> guard(startLock);
        starting = &messages;
        passOn = qInstallMessageHandler(HoldOrFail);
    }

    auto app = std::make_unique<QApplication>(argc, argv);

    {
        std::lock_guard<std::mutex> guard(startLock);
        starting = nullptr;
        qInstallMessageHandler(passOn);
    }
    for (const HeldMessage& message : messages.held) {
        const QMessageLogContext context(message.file.c_str(), message.line, message.function.c_str(),
                                         message.category.c_str());
        PassOn(message.type, context, message.text);
    }
    return app;
}

} // namespace gelmor
