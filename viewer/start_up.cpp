#include "start_up.h"

#include "app_identity.h"
#include "application_start.h"
#include "gelmor.h"
#include "frame_decoding.h"
#include "main_window.h"
#include "qt_platform.h"
#include "runtime_error_report.h"
#include "window_description.h"
#include "window_events.h"

#include <QApplication>

#include <cstdio>
#include <memory>
#include <optional>

namespace gelmor {

// The first frame can show no sooner than both the window is up and every
// frame is decoded, so the two go on side by side: the decoding threads start
// first, the window is built and shown meanwhile, and the first handler to
// run (activation, or an early tick) waits for whatever decoding is left.
int RunProgram(int argc, char* argv[], const EventsObserver& observe)
{
    WindowDescription description;
    try {
        description = ReadWindowTable(EmbeddedWindowTable());
    } catch (const DescriptionError& error) {
        // The error's own text already names the byte it stopped at.
        std::fprintf(stderr, "gelmor: the stored window description is damaged: %s\n", error.what());
        return 1;
    }

    ParallelFrameDecoding decoding(description.holderJpeg);
    const std::unique_ptr<QApplication> app = StartApplication(argc, argv, [&decoding] { decoding.stop(); });
    ApplyAppIdentity(*app);

    std::optional<QtPlatform> built;
    try {
        built.emplace(description, [&decoding] { return decoding.join(); });
    } catch (const WindowBuildError& error) {
        std::fprintf(stderr, "gelmor: %s\n", error.what());
        return 1;
    }
    QtPlatform& platform = *built;
    Gelmor window(platform);
    GelmorEvents handlers(window);
    platform.showWindow(observe ? observe(platform, handlers) : handlers);

    const int loopStatus = app->exec();
    if (!platform.isEnding())
        return loopStatus;
    if (!platform.errorLine().empty() && OnRealDisplay())
        ShowRuntimeErrorBox(&platform.window(), platform.errorLine());
    return platform.exitStatus();
}

} // namespace gelmor
