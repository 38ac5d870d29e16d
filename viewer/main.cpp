// Start-up: read the stored window description, decode the 32 frames on
// every core while Qt starts, build the window and run the event loop.

#include "app_identity.h"
#include "gelmor.h"
#include "jpeg_decoder.h"
#include "main_window.h"
#include "qt_platform.h"
#include "runtime_error_report.h"
#include "window_description.h"
#include "window_events.h"

#include <QApplication>

#include <cstdio>
#include <optional>

int main(int argc, char* argv[])
{
    using namespace gelmor;

    WindowDescription description;
    try {
        description = ReadWindowTable(EmbeddedWindowTable());
    } catch (const DescriptionError& error) {
        std::fprintf(stderr, "gelmor: the stored window description is damaged at byte %zu: %s\n",
                     error.offset(), error.what());
        return 1;
    }

    // The decoding threads work while QApplication connects to the display.
    std::optional<ParallelFrameDecoding> decoding(std::in_place, description.holderJpeg);
    QApplication app(argc, argv);
    ApplyAppIdentity(app);

    HolderPictures pictures;
    try {
        pictures = decoding->join();
    } catch (const JpegDecodeError& error) {
        std::fprintf(stderr, "gelmor: %s\n", error.what());
        return 1;
    }
    decoding.reset();

    QtPlatform platform(description, std::move(pictures));
    Gelmor window(platform);
    GelmorEvents events(window);
    platform.showWindow(events);

    const int loopStatus = app.exec();
    if (!platform.isEnding())
        return loopStatus;
    if (!platform.errorLine().empty() && OnRealDisplay())
        ShowRuntimeErrorBox(&platform.window(), platform.errorLine());
    return platform.exitStatus();
}
