// Writes the program's icon.
//
//   make_icons ico OUT.ico        the icon group: 32 x 32 in 2 colours,
//                                 32 x 32 in 16 colours, 16 x 16 in 16 colours
//   make_icons png SIZE OUT.png   the 16-colour picture at SIZE (16 or 32), for
//                                 desktops that take PNG icons
//
// The .ico is committed; a test checks that a fresh run gives the same bytes.

#include "ico_writer.h"
#include "icon_picture.h"

#include <QImage>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

using namespace make_icons;

std::vector<std::uint32_t> TwoColourPalette() { return {0x000000, 0xFFFFFF}; }

std::vector<std::uint32_t> SixteenColourPalette()
{
    return {kStandardPalette.begin(), kStandardPalette.end()};
}

int WriteIco(const char* path)
{
    const std::vector<PalettedImage> images = {
        {DrawWindowPicture(32), 1, TwoColourPalette(), TwoColourIndex},
        {DrawWindowPicture(32), 4, SixteenColourPalette(), SixteenColourIndex},
        {DrawWindowPicture(16), 4, SixteenColourPalette(), SixteenColourIndex},
    };
    const std::vector<std::uint8_t> bytes = WriteIconFile(images);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "make_icons: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

int WritePng(int size, const char* path)
{
    const PartGrid picture = DrawWindowPicture(size);
    QImage image(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Part part = picture.at(x, y);
            const QRgb argb = part == Part::Outside
                                  ? 0u
                                  : 0xFF000000u | kStandardPalette[SixteenColourIndex(part)];
            image.setPixel(x, y, argb);
        }
    }
    if (!image.save(QString::fromLocal8Bit(path), "PNG")) {
        std::fprintf(stderr, "make_icons: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

int Usage()
{
    std::fprintf(stderr, "usage: make_icons ico OUT.ico\n"
                         "       make_icons png 16|32 OUT.png\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "ico") == 0)
        return WriteIco(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "png") == 0) {
        const std::string size = argv[2];
        if (size != "16" && size != "32")
            return Usage();
        return WritePng(std::stoi(size), argv[3]);
    }
    return Usage();
}
