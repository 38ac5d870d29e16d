#pragma once

// Painting pictures onto an X window with no copy on this side: the X server
// maps the memory file that holds the frames and copies the rectangles asked
// for from it to the window itself; on a scaled screen it enlarges them on the
// way (RENDER). A picture in private memory is sent down the connection
// instead, at 100 % only.

#include "picture.h"

#include <QRegion>
#include <QRgb>

#include <cstdint>
#include <memory>
#include <vector>

struct xcb_connection_t;

namespace gelmor {

class XPictureOutput {
public:
    // An output on the application's X server, or null where the application
    // runs on another windowing system or the server cannot map memory files
    // (MIT-SHM before 1.2, or a server reached over the network).
    static std::unique_ptr<XPictureOutput> ForApplication();

    ~XPictureOutput();
    XPictureOutput(const XPictureOutput&) = delete;
    XPictureOutput& operator=(const XPictureOutput&) = delete;

    // Paints `region` of the window, in the window's own (device) pixels:
    // where it meets `picture` (drawn at the window's origin, enlarged
    // `scale` times, each side rounded to whole pixels; none for null), the
    // picture's pixels, elsewhere `background`. Returns false, painting
    // nothing, where the window's pixels are not 32-bit words of 8-bit red,
    // green and blue in the low three bytes, the layout of the pictures, or
    // where a scale other than 1 is asked for and the server cannot or will
    // not scale this picture.
    bool paint(std::uint32_t window, const Picture* picture, const QRegion& region, QRgb background,
               double scale = 1.0);

private:
    explicit XPictureOutput(xcb_connection_t* connection);

    bool prepare(std::uint32_t window);
    std::uint32_t segmentFor(const Picture& picture, bool forPixmaps = false);
    void sendRows(std::uint32_t window, const Picture& picture, const QRect& rect);
    std::uint32_t scaledSourceFor(const Picture& picture, double scale);
    // Frees the window's RENDER picture and the sources enlarged onto it.
    void forgetWindowPicture();

    xcb_connection_t* connection_;
    std::uint32_t preparedWindow_ = 0;
    bool windowSuits_ = false;
    std::uint8_t depth_ = 0;
    std::uint32_t gc_ = 0;

    // The memory files the server has mapped, each known by the block of
    // pixels it holds; a block that is gone is unmapped there too.
    struct Segment {
        std::weak_ptr<std::uint32_t[]> block;
        std::uint32_t id;  // 0: the server could not map it
        bool forPixmaps;
    };
    std::vector<Segment> segments_;

    // On a scaled screen the server enlarges the pictures itself (RENDER,
    // from pixmaps on the same memory files): the window's picture format,
    // its RENDER picture, and a source picture per shown picture and scale.
    bool canScale_ = false;
    std::uint32_t windowFormat_ = 0;
    std::uint32_t windowPicture_ = 0;
    struct ScaledSource {
        std::weak_ptr<std::uint32_t[]> block;  // as for the segments
        const std::uint32_t* pixels;            // where in it the picture starts
        double scale;
        std::uint32_t pixmap, source;
    };
    std::vector<ScaledSource> scaledSources_;
    void freeScaledSource(const ScaledSource& scaled);
};

} // namespace gelmor
