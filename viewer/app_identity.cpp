#include "app_identity.h"

#include "icon_file.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <map>
#include <vector>

extern "C" const std::uint8_t gelmor_icon_file_begin[];
extern "C" const std::uint8_t gelmor_icon_file_end[];

// C linkage gives the record a plain symbol name, which the link step names to
// keep it in the program even where nothing reads it.
extern "C" {
extern const gelmor::VersionRecord gelmor_version_record;
const gelmor::VersionRecord gelmor_version_record = {
    .fixed =
        {
            .signature = gelmor::kVersionSignature,
            .structVersion = 0x00010000,
            .fileVersionHigh = 1u << 16 | 0,  // 1.0
            .fileVersionLow = 0u << 16 | 0,   // .0.0
            .productVersionHigh = 1u << 16 | 0,
            .productVersionLow = 0u << 16 | 0,
            .fileFlagsMask = 0x3F,
            .fileFlags = 0,
            .fileOs = 0,  // not a Windows program file
            .fileType = gelmor::kFileTypeApplication,
            .fileSubtype = 0,
            .fileDateHigh = 0,
            .fileDateLow = 0,
        },
    .language = 0x0409,
    .codePage = 1200,
    .fileVersion = "1.00",
    .productVersion = "1.00",
    .productName = "Gelmor",
    .fileDescription = "Gelmor",
    .internalName = "gelmor",
    .originalFilename = "gelmor",
};
}

namespace gelmor {

const VersionRecord& AppVersionRecord()
{
    return gelmor_version_record;
}

std::span<const std::uint8_t> EmbeddedIconFile()
{
    return {gelmor_icon_file_begin, gelmor_icon_file_end};
}

QIcon AppIcon()
{
    // The icon is the program's own, checked when it is built; a fault here
    // leaves the window with the desktop's default icon rather than stopping
    // the program.
    std::vector<IconImage> images;
    try {
        images = ReadIconFile(EmbeddedIconFile());
    } catch (const IconFileError&) {
        return QIcon();
    }

    // The 2-colour image is for displays that have no more; where a size also
    // comes with more colours, Qt is given only the richer one.
    std::map<int, const IconImage*> richestBySize;
    for (const IconImage& image : images) {
        const IconImage*& kept = richestBySize[image.width];
        if (kept == nullptr || image.bitsPerPixel > kept->bitsPerPixel)
            kept = &image;
    }

    QIcon icon;
    for (const auto& [size, image] : richestBySize) {
        QImage picture(image->width, image->height, QImage::Format_ARGB32);
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x)
                picture.setPixel(x, y, image->argb[static_cast<std::size_t>(y * image->width + x)]);
        icon.addPixmap(QPixmap::fromImage(picture));
    }
    return icon;
}

void ApplyAppIdentity(QApplication& app)
{
    const VersionRecord& record = AppVersionRecord();
    app.setApplicationName(QString::fromLatin1(record.productName));
    app.setApplicationVersion(QString::fromLatin1(record.productVersion));
    app.setDesktopFileName(QString::fromLatin1(record.internalName));
    app.setWindowIcon(AppIcon());
}

void ApplyWindowIcon(QWidget& window)
{
    window.setWindowIcon(AppIcon());
}

} // namespace gelmor
