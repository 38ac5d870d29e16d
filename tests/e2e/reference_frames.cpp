#include "reference_frames.h"

#include <QDir>

#include <cstdlib>
#include <limits>

namespace e2e {

namespace {

// Sampling every other pixel of every other row keeps a match fast while
// still seeing the thinnest parts of the drawing (lines are 2 px or more).
constexpr int kStride = 2;
// Decoders round and upsample differently by a few levels; a moved part
// changes a pixel by far more than this.
constexpr int kChannelMargin = 40;
// A picture fits a frame when at most this share of the samples, in parts
// per ten thousand, differ. Neighbouring frames differ in about 40.
constexpr int kFitPer10k = 5;

bool Differs(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) > kChannelMargin || std::abs(qGreen(a) - qGreen(b)) > kChannelMargin ||
           std::abs(qBlue(a) - qBlue(b)) > kChannelMargin;
}

} // namespace

bool ReferenceFrames::load(const QString& dir, QString* error)
{
    frames_.clear();
    const QStringList names = QDir(dir).entryList({"*.jpg", "*.jpeg"}, QDir::Files, QDir::Name);
    if (names.isEmpty()) {
        *error = "no frame files in " + dir;
        return false;
    }
    for (const QString& name : names) {
        QImage image(QDir(dir).filePath(name), "JPEG");
        if (image.isNull()) {
            *error = "cannot read " + name;
            return false;
        }
        frames_.push_back(image.convertToFormat(QImage::Format_RGB32));
    }
    return true;
}

int ReferenceFrames::differingPixels(const QImage& shot, QPoint origin, int number) const
{
    const QImage& reference = frame(number);
    if (origin.x() < 0 || origin.y() < 0 || origin.x() + reference.width() > shot.width() ||
        origin.y() + reference.height() > shot.height())
        return std::numeric_limits<int>::max();
    int differing = 0;
    for (int y = 0; y < reference.height(); y += kStride) {
        const auto* want = reinterpret_cast<const QRgb*>(reference.constScanLine(y));
        const auto* got = reinterpret_cast<const QRgb*>(shot.constScanLine(origin.y() + y)) + origin.x();
        for (int x = 0; x < reference.width(); x += kStride)
            differing += Differs(want[x], got[x]);
    }
    return differing;
}

ReferenceFrames::Match ReferenceFrames::identify(const QImage& anyShot, QPoint origin) const
{
    const QImage shot = anyShot.format() == QImage::Format_RGB32 || anyShot.format() == QImage::Format_ARGB32
                            ? anyShot
                            : anyShot.convertToFormat(QImage::Format_RGB32);
    Match match;
    match.differing = std::numeric_limits<int>::max();
    match.runnerUpDiffering = std::numeric_limits<int>::max();
    int best = 0;
    for (int number = 1; number <= count(); ++number) {
        const int differing = differingPixels(shot, origin, number);
        if (differing < match.differing) {
            match.runnerUpDiffering = match.differing;
            match.differing = differing;
            best = number;
        } else if (differing < match.runnerUpDiffering) {
            match.runnerUpDiffering = differing;
        }
    }
    if (count() > 0)
        match.sampled = ((frame(1).width() + kStride - 1) / kStride) * ((frame(1).height() + kStride - 1) / kStride);
    if (best != 0 && static_cast<long long>(match.differing) * 10000 <= static_cast<long long>(match.sampled) * kFitPer10k)
        match.frame = best;
    return match;
}

} // namespace e2e
