#pragma once

#include <QImage>
#include <QPoint>
#include <QString>

#include <vector>

namespace e2e {

// The frame pictures as a user should see them, read from the frame files
// with Qt's own JPEG reader rather than the program's decoder, so that a
// fault anywhere on the way from file to screen shows up as a mismatch.
class ReferenceFrames {
public:
    // Reads every *.jpg of `dir`, sorted by name: the first is frame 1.
    // Returns false, with a reason, when a file is missing or unreadable.
    bool load(const QString& dir, QString* error);

    int count() const { return static_cast<int>(frames_.size()); }
    const QImage& frame(int number) const { return frames_.at(static_cast<std::size_t>(number - 1)); }

    // Which frame `shot` shows with its top-left corner at `origin`, judged
    // over a grid of sampled pixels. Two decoders may differ by a few levels,
    // so a pixel counts as different only beyond a clear margin.
    struct Match {
        int frame = 0;           // best frame, 1-based; 0 when none fits
        int differing = 0;       // sampled pixels that differ from it
        int runnerUpDiffering = 0;
        int sampled = 0;
    };
    Match identify(const QImage& shot, QPoint origin) const;

    // Sampled pixels of `shot` at `origin` that differ from `frame`.
    int differingPixels(const QImage& shot, QPoint origin, int frame) const;

private:
    std::vector<QImage> frames_;
};

} // namespace e2e
