// shown_frame <frames dir> <screenshot> <left> <top>
//
// Prints which frame picture the screenshot shows with its top-left corner at
// (left, top) -- "frame K" -- and how many sampled pixels differ from it and
// from the next best frame. Exits 1 when no frame fits there, 2 on bad input.

#include "reference_frames.h"

#include <QCoreApplication>
#include <QImage>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);  // lets the image reader find its plugins
    if (argc != 5) {
        std::fprintf(stderr, "usage: shown_frame <frames dir> <screenshot> <left> <top>\n");
        return 2;
    }
    bool leftOk = false, topOk = false;
    const QPoint origin(QString(argv[3]).toInt(&leftOk), QString(argv[4]).toInt(&topOk));
    if (!leftOk || !topOk) {
        std::fprintf(stderr, "shown_frame: bad position %s %s\n", argv[3], argv[4]);
        return 2;
    }
    e2e::ReferenceFrames frames;
    QString error;
    if (!frames.load(QString::fromLocal8Bit(argv[1]), &error)) {
        std::fprintf(stderr, "shown_frame: %s\n", qPrintable(error));
        return 2;
    }
    const QImage shot(QString::fromLocal8Bit(argv[2]));
    if (shot.isNull()) {
        std::fprintf(stderr, "shown_frame: cannot read %s\n", argv[2]);
        return 2;
    }
    const e2e::ReferenceFrames::Match match = frames.identify(shot, origin);
    std::printf("frame %d differing %d of %d, next best %d\n", match.frame, match.differing, match.sampled,
                match.runnerUpDiffering);
    return match.frame != 0 ? 0 : 1;
}
