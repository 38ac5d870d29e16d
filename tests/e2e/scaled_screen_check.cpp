// scaled_screen_check <frames dir> <screenshot> <left> <top> <width> <height> <ratio> <background>
//
// Judges a screenshot of the window's client area (`width` x `height` device
// pixels at (left, top)) on a screen of `ratio` device pixels per logical one:
//   - the picture covers the top-left (frame size x ratio) device pixels and
//     shows a frame as the program's own decoder gives it: at a whole ratio
//     each pixel repeated exactly, at another one close to the frame scaled
//     smoothly (a stale band edge stands out from that);
//   - every other device pixel is the background colour (`background`, as
//     RRGGBB): none is left black or showing what was there before.
// Prints the frame found and the faults; exits 0 when there are none, 1 on a
// fault, 2 on bad input.

#include "jpeg_decoder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// At a fractional ratio a pixel may differ from the smoothly scaled frame by
// rounding alone; a band edge that kept the old frame differs by far more.
constexpr int kFractionalTolerance = 8;

int ChannelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

std::vector<QImage> DecodeFrames(const QString& dir)
{
    std::vector<QImage> frames;
    const QStringList names = QDir(dir).entryList({QStringLiteral("*.jpg")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        QFile file(QDir(dir).filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = file.readAll();
        QImage frame(gelmor::kFrameWidth, gelmor::kFrameHeight, QImage::Format_RGB32);
        gelmor::DecodeJpegInto({reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                static_cast<std::size_t>(bytes.size())},
                               frame.width(), frame.height(),
                               {reinterpret_cast<std::uint32_t*>(frame.bits()),
                                static_cast<std::size_t>(frame.width()) * frame.height()});
        frames.push_back(frame);
    }
    return frames;
}

// What the picture should look like at `ratio`, in device pixels.
QImage Expected(const QImage& frame, double ratio, QSize size)
{
    if (ratio == std::floor(ratio)) {
        const int factor = static_cast<int>(ratio);
        QImage scaled(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                scaled.setPixel(x, y, frame.pixel(x / factor, y / factor));
        return scaled;
    }
    QImage scaled(size, QImage::Format_RGB32);
    QPainter painter(&scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), size), frame);
    return scaled;
}

struct Comparison {
    long differing = 0;  // pixels beyond the tolerance
    int worst = 0;
    QPoint firstAt;
};

Comparison Compare(const QImage& shot, QPoint origin, const QImage& expected, int tolerance)
{
    Comparison result;
    for (int y = 0; y < expected.height(); ++y) {
        const QRgb* seen = reinterpret_cast<const QRgb*>(shot.constScanLine(origin.y() + y)) + origin.x();
        const QRgb* wanted = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        for (int x = 0; x < expected.width(); ++x) {
            const int distance = ChannelDistance(seen[x], wanted[x]);
            result.worst = std::max(result.worst, distance);
            if (distance > tolerance && result.differing++ == 0)
                result.firstAt = QPoint(x, y);
        }
    }
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);  // lets the image reader find its plugins
    if (argc != 9) {
        std::fprintf(stderr, "usage: scaled_screen_check <frames dir> <screenshot> <left> <top> <width> <height> "
                             "<ratio> <background RRGGBB>\n");
        return 2;
    }
    const QRect client(atoi(argv[3]), atoi(argv[4]), atoi(argv[5]), atoi(argv[6]));
    const double ratio = std::atof(argv[7]);
    const QRgb background = 0xFF000000u | static_cast<QRgb>(std::strtoul(argv[8], nullptr, 16));
    const std::vector<QImage> frames = DecodeFrames(QString::fromLocal8Bit(argv[1]));
    const QImage shot = QImage(QString::fromLocal8Bit(argv[2])).convertToFormat(QImage::Format_RGB32);
    if (frames.empty() || shot.isNull() || ratio < 1 || !shot.rect().contains(client)) {
        std::fprintf(stderr, "scaled_screen_check: bad frames, screenshot or area\n");
        return 2;
    }
    const QRect picture(client.topLeft(), QSize(static_cast<int>(std::lround(gelmor::kFrameWidth * ratio)),
                                                static_cast<int>(std::lround(gelmor::kFrameHeight * ratio))));
    bool ok = true;

    long notBackground = 0;
    QPoint firstAt;
    for (const QRect& rect : QRegion(client).subtracted(picture))
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                if ((shot.pixel(x, y) | 0xFF000000u) != background && notBackground++ == 0)
                    firstAt = QPoint(x, y) - client.topLeft();
    if (notBackground) {
        std::printf("%ld device pixels outside the picture are not the background, the first at %d,%d: %06x\n",
                    notBackground, firstAt.x(), firstAt.y(),
                    shot.pixel(firstAt + client.topLeft()) & 0xFFFFFFu);
        ok = false;
    }

    // The frame the picture comes closest to.
    const int tolerance = ratio == std::floor(ratio) ? 0 : kFractionalTolerance;
    int best = 0;
    Comparison bestComparison;
    for (int i = 0; i < static_cast<int>(frames.size()); ++i) {
        const Comparison c = Compare(shot, picture.topLeft(), Expected(frames[i], ratio, picture.size()), tolerance);
        if (best == 0 || c.differing < bestComparison.differing)
            best = i + 1, bestComparison = c;
    }
    std::printf("frame %d: %ld of %lld device pixels differ beyond %d, the most by %d", best,
                bestComparison.differing, static_cast<long long>(picture.width()) * picture.height(), tolerance,
                bestComparison.worst);
    if (bestComparison.differing)
        std::printf(", the first at %d,%d", bestComparison.firstAt.x(), bestComparison.firstAt.y());
    std::printf("\n");
    return ok && bestComparison.differing == 0 ? 0 : 1;
}
