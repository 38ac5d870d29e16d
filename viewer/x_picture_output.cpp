#include "x_picture_output.h"

#include "xcb_support.h"

#include <xcb/render.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

namespace gelmor {

namespace {

// RENDER's picture format for windows of `visual`, 0 where it has none.
std::uint32_t PictureFormatOf(xcb_connection_t* connection, xcb_visualid_t visual)
{
    const ReplyPtr<xcb_render_query_pict_formats_reply_t> formats(
        xcb_render_query_pict_formats_reply(connection, xcb_render_query_pict_formats(connection), nullptr));
    if (!formats)
        return 0;
    for (auto screens = xcb_render_query_pict_formats_screens_iterator(formats.get()); screens.rem;
         xcb_render_pictscreen_next(&screens))
        for (auto depths = xcb_render_pictscreen_depths_iterator(screens.data); depths.rem;
             xcb_render_pictdepth_next(&depths))
            for (auto visuals = xcb_render_pictdepth_visuals_iterator(depths.data); visuals.rem;
                 xcb_render_pictvisual_next(&visuals))
                if (visuals.data->visual == visual)
                    return visuals.data->format;
    return 0;
}

// The device pixels `picture` covers at `scale`: its size times the scale,
// rounded to whole pixels on each axis, as Qt rounds it when it paints.
QSize ShownSize(const Picture& picture, double scale)
{
    return {static_cast<int>(std::lround(picture.width * scale)),
            static_cast<int>(std::lround(picture.height * scale))};
}

// Whether the server carried out the checked request of `cookie`; waits for
// its answer, and for that of every request sent before it.
bool Succeeded(xcb_connection_t* connection, xcb_void_cookie_t cookie)
{
    return !ReplyPtr<xcb_generic_error_t>(xcb_request_check(connection, cookie));
}

} // namespace

std::unique_ptr<XPictureOutput> XPictureOutput::ForApplication()
{
    xcb_connection_t* connection = ApplicationXConnection();
    if (!connection)
        return nullptr;
    // Only a local socket can carry a file descriptor to the server; over a
    // network connection the attempt would break the connection itself.
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(xcb_get_file_descriptor(connection), reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        address.ss_family != AF_UNIX)
        return nullptr;
    // The pictures' words are little-endian: the server must read them so.
    if (std::endian::native != std::endian::little ||
        xcb_get_setup(connection)->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return nullptr;
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection, &xcb_shm_id);
    if (!shm || !shm->present)
        return nullptr;
    // Handing the server a file descriptor came with version 1.2.
    const ReplyPtr<xcb_shm_query_version_reply_t> version(
        xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr));
    if (!version || version->major_version < 1 || (version->major_version == 1 && version->minor_version < 2))
        return nullptr;
    auto output = std::unique_ptr<XPictureOutput>(new XPictureOutput(connection));
    // Enlarging on the server takes pixmaps on the memory files and RENDER's
    // transforms and filters (0.6).
    const xcb_query_extension_reply_t* render = xcb_get_extension_data(connection, &xcb_render_id);
    if (version->shared_pixmaps && version->pixmap_format == XCB_IMAGE_FORMAT_Z_PIXMAP && render &&
        render->present) {
        const ReplyPtr<xcb_render_query_version_reply_t> renderVersion(xcb_render_query_version_reply(
            connection, xcb_render_query_version(connection, 0, 11), nullptr));
        output->canScale_ = renderVersion && (renderVersion->major_version > 0 || renderVersion->minor_version >= 6);
    }
    return output;
}

XPictureOutput::XPictureOutput(xcb_connection_t* connection) : connection_(connection) {}

XPictureOutput::~XPictureOutput()
{
    forgetWindowPicture();
    for (const Segment& segment : segments_)
        if (segment.id)
            xcb_shm_detach(connection_, segment.id);
    if (gc_)
        xcb_free_gc(connection_, gc_);
    xcb_flush(connection_);
}

// Finds out, once per window, whether its pixels have the pictures' layout.
bool XPictureOutput::prepare(std::uint32_t window)
{
    if (window == preparedWindow_)
        return windowSuits_;
    preparedWindow_ = window;
    windowSuits_ = false;
    // The old window's RENDER picture, and the sources made at its depth, go.
    forgetWindowPicture();

    const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window), nullptr));
    const ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    if (!attributes || !geometry)
        return false;

    const xcb_setup_t* setup = xcb_get_setup(connection_);
    bool thirtyTwoBits = false;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem; xcb_format_next(&formats))
        if (formats.data->depth == geometry->depth)
            thirtyTwoBits = formats.data->bits_per_pixel == 32;
    bool rgbVisual = false;
    for (auto screens = xcb_setup_roots_iterator(setup); screens.rem; xcb_screen_next(&screens)) {
        if (screens.data->root != geometry->root)
            continue;
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem; xcb_depth_next(&depths)) {
            if (depths.data->depth != geometry->depth)
                continue;
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals))
                if (visuals.data->visual_id == attributes->visual)
                    rgbVisual = visuals.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                                visuals.data->red_mask == 0xFF0000u && visuals.data->green_mask == 0xFF00u &&
                                visuals.data->blue_mask == 0xFFu;
        }
    }
    if (!thirtyTwoBits || !rgbVisual || (geometry->depth != 24 && geometry->depth != 32))
        return false;

    if (gc_)
        xcb_free_gc(connection_, gc_);
    gc_ = xcb_generate_id(connection_);
    const std::uint32_t noExposures = 0;
    xcb_create_gc(connection_, gc_, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    depth_ = geometry->depth;
    windowSuits_ = true;

    windowFormat_ = canScale_ ? PictureFormatOf(connection_, attributes->visual) : 0;
    if (windowFormat_) {
        // Without it nothing is enlarged here: a scaled paint is left to Qt.
        windowPicture_ = xcb_generate_id(connection_);
        if (!Succeeded(connection_, xcb_render_create_picture_checked(connection_, windowPicture_, window,
                                                                      windowFormat_, 0, nullptr)))
            windowPicture_ = 0;
    }
    return true;
}

void XPictureOutput::freeScaledSource(const ScaledSource& scaled)
{
    xcb_render_free_picture(connection_, scaled.source);
    xcb_free_pixmap(connection_, scaled.pixmap);
}

void XPictureOutput::forgetWindowPicture()
{
    for (const ScaledSource& scaled : scaledSources_)
        freeScaledSource(scaled);
    scaledSources_.clear();
    if (windowPicture_)
        xcb_render_free_picture(connection_, windowPicture_);
    windowPicture_ = 0;
    windowFormat_ = 0;
}

// The server's RENDER picture of `picture` enlarged `scale` times, made on
// first use from a pixmap on its memory file; 0 where the window has no
// RENDER format, the picture is not in a file the server has mapped, or the
// server refuses any step of making it.
std::uint32_t XPictureOutput::scaledSourceFor(const Picture& picture, double scale)
{
    if (!windowPicture_)
        return 0;
    std::erase_if(scaledSources_, [this](const ScaledSource& scaled) {
        if (!scaled.block.expired())
            return false;
        freeScaledSource(scaled);
        return true;
    });
    for (const ScaledSource& scaled : scaledSources_)
        if (SameOwner(scaled.block, picture.pixels) && scaled.pixels == picture.pixels.get() && scaled.scale == scale)
            return scaled.source;

    const std::uint32_t segment = segmentFor(picture, /*forPixmaps=*/true);
    if (!segment)
        return 0;
    const std::uint32_t pixmap = xcb_generate_id(connection_);
    const xcb_void_cookie_t pixmapMade = xcb_shm_create_pixmap_checked(
        connection_, pixmap, preparedWindow_, static_cast<std::uint16_t>(picture.width),
        static_cast<std::uint16_t>(picture.height), depth_, segment, static_cast<std::uint32_t>(picture.sharedOffset));
    // Beyond its edges the picture goes on as its edge pixels, so that the
    // blended pixels along the edges take in nothing else.
    const std::uint32_t source = xcb_generate_id(connection_);
    const std::uint32_t pad = XCB_RENDER_REPEAT_PAD;
    const xcb_void_cookie_t sourceMade = xcb_render_create_picture_checked(
        connection_, source, pixmap, windowFormat_, XCB_RENDER_CP_REPEAT, &pad);
    // Window pixels map to picture pixels by the picture's size over the size
    // it is shown at, on each axis: where the scaled size is rounded (at
    // 110 dpi, 1000 x 640 pixels fill 1146 x 733) the picture fills the same
    // device pixels as when Qt paints it. A whole factor repeats each pixel
    // exactly, another one blends its neighbours.
    const QSize shown = ShownSize(picture, scale);
    const auto shrinkX = static_cast<xcb_render_fixed_t>(std::lround(65536.0 * picture.width / shown.width()));
    const auto shrinkY = static_cast<xcb_render_fixed_t>(std::lround(65536.0 * picture.height / shown.height()));
    const xcb_render_transform_t transform{shrinkX, 0, 0, 0, shrinkY, 0, 0, 0, 65536};
    const xcb_void_cookie_t transformSet = xcb_render_set_picture_transform_checked(connection_, source, transform);
    const char* filter = scale == std::floor(scale) ? "nearest" : "bilinear";
    const xcb_void_cookie_t filterSet = xcb_render_set_picture_filter_checked(
        connection_, source, static_cast<std::uint16_t>(std::strlen(filter)), filter, 0, nullptr);
    // All answered in one round trip. Where the server refused any step,
    // what it did make goes, and Qt paints instead.
    const bool hasPixmap = Succeeded(connection_, pixmapMade);
    const bool hasSource = Succeeded(connection_, sourceMade);
    const bool transformed = Succeeded(connection_, transformSet);
    const bool filtered = Succeeded(connection_, filterSet);
    if (!hasPixmap || !hasSource || !transformed || !filtered) {
        if (hasSource)
            xcb_render_free_picture(connection_, source);
        if (hasPixmap)
            xcb_free_pixmap(connection_, pixmap);
        return 0;
    }
    scaledSources_.push_back({picture.pixels, picture.pixels.get(), scale, pixmap, source});
    return source;
}

// The server's segment for the memory file of `picture`, mapped on first use;
// 0 where the pixels are in private memory or the server cannot map the file.
// The server maps it for reading only, unless pixmaps are to be made on it:
// it takes those as drawable, though nothing ever draws on them.
std::uint32_t XPictureOutput::segmentFor(const Picture& picture, bool forPixmaps)
{
    if (picture.sharedFile < 0)
        return 0;
    std::erase_if(segments_, [this](const Segment& segment) {
        if (!segment.block.expired())
            return false;
        if (segment.id)
            xcb_shm_detach(connection_, segment.id);
        return true;
    });
    for (const Segment& segment : segments_)
        if (SameOwner(segment.block, picture.pixels) && segment.forPixmaps == forPixmaps)
            return segment.id;

    std::uint32_t id = 0;
    // The connection closes the descriptor it is given once it is sent.
    const int file = dup(picture.sharedFile);
    if (file >= 0) {
        id = xcb_generate_id(connection_);
        const xcb_void_cookie_t attached = xcb_shm_attach_fd_checked(connection_, id, file, !forPixmaps);
        if (xcb_generic_error_t* error = xcb_request_check(connection_, attached)) {
            std::free(error);
            id = 0;
        }
    }
    segments_.push_back({picture.pixels, id, forPixmaps});
    return id;
}

// Sends the pixels of `rect` down the connection, in as many requests as the
// server's largest request allows.
void XPictureOutput::sendRows(std::uint32_t window, const Picture& picture, const QRect& rect)
{
    const std::size_t rowBytes = static_cast<std::size_t>(rect.width()) * 4;
    const std::size_t largest = static_cast<std::size_t>(xcb_get_maximum_request_length(connection_)) * 4;
    const int rowsPerRequest = static_cast<int>(std::max<std::size_t>(1, (largest - 64) / rowBytes));
    std::vector<std::uint8_t> rows;
    for (int top = rect.top(); top <= rect.bottom(); top += rowsPerRequest) {
        const int count = std::min(rowsPerRequest, rect.bottom() + 1 - top);
        rows.resize(rowBytes * static_cast<std::size_t>(count));
        for (int r = 0; r < count; ++r)
            std::memcpy(rows.data() + rowBytes * static_cast<std::size_t>(r),
                        picture.pixels.get() + static_cast<std::size_t>(top + r) * picture.width + rect.left(),
                        rowBytes);
        xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc_, static_cast<std::uint16_t>(rect.width()),
                      static_cast<std::uint16_t>(count), static_cast<std::int16_t>(rect.left()),
                      static_cast<std::int16_t>(top), 0, depth_, static_cast<std::uint32_t>(rows.size()),
                      rows.data());
    }
}

bool XPictureOutput::paint(std::uint32_t window, const Picture* picture, const QRegion& region, QRgb background,
                           double scale)
{
    if (!prepare(window))
        return false;
    const bool hasPixels = picture && picture->pixels && picture->width > 0 && picture->height > 0;
    const bool scaled = scale != 1.0;
    // Found before anything is drawn: without it the paint is left to Qt.
    const std::uint32_t scaledSource = scaled && hasPixels ? scaledSourceFor(*picture, scale) : 0;
    if (scaled && hasPixels && !scaledSource)
        return false;
    const QRect pictureRect = hasPixels ? QRect(QPoint(0, 0), ShownSize(*picture, scale)) : QRect();

    const QRegion backgroundArea = region.subtracted(pictureRect);
    if (!backgroundArea.isEmpty()) {
        const std::uint32_t colour = background & 0xFFFFFFu;
        xcb_change_gc(connection_, gc_, XCB_GC_FOREGROUND, &colour);
        std::vector<xcb_rectangle_t> rects;
        for (const QRect& rect : backgroundArea)
            rects.push_back({static_cast<std::int16_t>(rect.x()), static_cast<std::int16_t>(rect.y()),
                             static_cast<std::uint16_t>(rect.width()), static_cast<std::uint16_t>(rect.height())});
        xcb_poly_fill_rectangle(connection_, window, gc_, static_cast<std::uint32_t>(rects.size()), rects.data());
    }

    if (scaledSource) {
        for (const QRect& rect : region & pictureRect)
            xcb_render_composite(connection_, XCB_RENDER_PICT_OP_SRC, scaledSource, XCB_RENDER_PICTURE_NONE,
                                 windowPicture_, static_cast<std::int16_t>(rect.x()),
                                 static_cast<std::int16_t>(rect.y()), 0, 0, static_cast<std::int16_t>(rect.x()),
                                 static_cast<std::int16_t>(rect.y()), static_cast<std::uint16_t>(rect.width()),
                                 static_cast<std::uint16_t>(rect.height()));
    } else if (hasPixels) {
        const std::uint32_t segment = segmentFor(*picture);
        for (const QRect& rect : region & pictureRect) {
            if (!segment) {
                sendRows(window, *picture, rect);
                continue;
            }
            xcb_shm_put_image(connection_, window, gc_, static_cast<std::uint16_t>(picture->width),
                              static_cast<std::uint16_t>(picture->height), static_cast<std::uint16_t>(rect.x()),
                              static_cast<std::uint16_t>(rect.y()), static_cast<std::uint16_t>(rect.width()),
                              static_cast<std::uint16_t>(rect.height()), static_cast<std::int16_t>(rect.x()),
                              static_cast<std::int16_t>(rect.y()), depth_, XCB_IMAGE_FORMAT_Z_PIXMAP,
                              /*send_event=*/0, segment, static_cast<std::uint32_t>(picture->sharedOffset));
        }
    }
    xcb_flush(connection_);
    return true;
}

} // namespace gelmor
