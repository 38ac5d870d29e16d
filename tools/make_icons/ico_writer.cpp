/*
 * Packs a list of paletted pictures into a single .ico byte stream. WriteIconFile checks every
 * image first, so a bad image throws before any bytes exist. It then writes the six-byte header
 * and one 16-byte directory entry per image, and finally appends each image through PutImage in
 * the same order. Directory sizes and offsets come from ImageSize before any image is written, so
 * ImageSize and PutImage must agree byte for byte. Every multi-byte value goes out little-endian
 * through Put16 and Put32.
 */
#include "ico_writer.h"

#include <stdexcept>

namespace make_icons {

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    // Only the low 16 bits of v are written, low byte first; higher bits are dropped.
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    // Low half first, which keeps the whole 32-bit value little-endian.
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Bitmap rows are padded to a whole number of 32-bit words.
std::uint32_t RowBytes(int width, int bitsPerPixel)
{
    // Round the bit count up to a multiple of 32, then convert to bytes. For example, 32 pixels at
    // 1 bpp gives (32 + 31) / 32 * 4 = 4 bytes, 16 pixels at 4 bpp gives (64 + 31) / 32 * 4 = 8
    // bytes, and a 16-pixel mask row still takes 4 bytes.
    return static_cast<std::uint32_t>((width * bitsPerPixel + 31) / 32 * 4);
}

constexpr std::uint32_t kBitmapHeaderSize = 40;

std::uint32_t ImageSize(const PalettedImage& image)
{
    const int size = image.picture.size;
    // Header, 4 bytes per palette entry, then colour rows and mask rows. For 32 pixels at 4 bpp
    // this is 40 + 64 + 16 * 32 + 4 * 32 = 744 bytes; at 1 bpp it is 40 + 8 + 128 + 128 = 304.
    return kBitmapHeaderSize + static_cast<std::uint32_t>(image.palette.size()) * 4 +
           RowBytes(size, image.bitsPerPixel) * size + RowBytes(size, 1) * size;
}

void PutImage(std::vector<std::uint8_t>& out, const PalettedImage& image)
{
    const int size = image.picture.size;
    const int bpp = image.bitsPerPixel;
    const std::uint32_t colourRow = RowBytes(size, bpp);
    const std::uint32_t maskRow = RowBytes(size, 1);

    Put32(out, kBitmapHeaderSize);
    Put32(out, static_cast<std::uint32_t>(size));
    Put32(out, static_cast<std::uint32_t>(size * 2));  // colour bits and mask, stacked
    Put16(out, 1);                                     // planes
    Put16(out, static_cast<std::uint32_t>(bpp));
    Put32(out, 0);                                     // no compression
    // Holds the pixel bytes only, colour plus mask, without the header or the palette.
    Put32(out, (colourRow + maskRow) * size);
    Put32(out, 0);                                     // no resolution
    Put32(out, 0);
    Put32(out, 0);                                     // palette: all 2^bpp entries
    Put32(out, 0);

    for (std::uint32_t rgb : image.palette) {
        out.push_back(static_cast<std::uint8_t>(rgb));        // blue
        out.push_back(static_cast<std::uint8_t>(rgb >> 8));   // green
        out.push_back(static_cast<std::uint8_t>(rgb >> 16));  // red
        out.push_back(0);
    }

    // Colour bits, bottom row first, leftmost pixel in the high bits. Masked
    // pixels carry index 0 (black): with the AND mask set, black leaves the
    // screen as it was.
    for (int y = size - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(colourRow, 0);
        for (int x = 0; x < size; ++x) {
            const Part part = image.picture.at(x, y);
            const std::uint8_t index = part == Part::Outside ? 0 : image.indexOf(part);
            const int bit = x * bpp;
            // The index is shifted so that the leftmost pixel takes the highest bits. At 4 bpp, x
            // = 0 shifts by 4 and x = 1 by 0. At 1 bpp, x = 3 shifts by 4, giving 0x10. indexOf
            // must return a value below 2^bpp.
            row[static_cast<std::size_t>(bit / 8)] |=
                static_cast<std::uint8_t>(index << (8 - bpp - bit % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }

    // AND mask, bottom row first: 1 where the picture is transparent.
    for (int y = size - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(maskRow, 0);
        for (int x = 0; x < size; ++x)
            if (image.picture.at(x, y) == Part::Outside)
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
}

} // namespace

std::vector<std::uint8_t> WriteIconFile(const std::vector<PalettedImage>& images)
{
    for (const PalettedImage& image : images) {
        // 1u << bpp requires exactly 2 or 16 palette entries. A null indexOf is rejected here,
        // before PutImage would call it.
        if ((image.bitsPerPixel != 1 && image.bitsPerPixel != 4) ||
            image.palette.size() != (1u << image.bitsPerPixel) || image.indexOf == nullptr)
            throw std::invalid_argument("an icon image needs 1 or 4 bits per pixel and a full palette");
    }

    std::vector<std::uint8_t> out;
    Put16(out, 0);  // reserved
    Put16(out, 1);  // an icon, not a cursor
    Put16(out, static_cast<std::uint32_t>(images.size()));

    // Images start after the 6-byte header and the 16-byte entries. With three images the first
    // one begins at 6 + 48 = 54, and each later one at the previous offset plus its ImageSize.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (const PalettedImage& image : images) {
        const std::uint32_t bytes = ImageSize(image);
        // The width and the height each take one byte.
        out.push_back(static_cast<std::uint8_t>(image.picture.size));
        out.push_back(static_cast<std::uint8_t>(image.picture.size));
        out.push_back(static_cast<std::uint8_t>(image.palette.size()));  // colour count
        out.push_back(0);                                                // reserved
        Put16(out, 1);                                                   // planes
        Put16(out, static_cast<std::uint32_t>(image.bitsPerPixel));
        Put32(out, bytes);
        Put32(out, offset);
        offset += bytes;
    }
    // Images are appended in directory order, so each one lands at the offset recorded for it
    // above.
    for (const PalettedImage& image : images)
        PutImage(out, image);
    return out;
}

} // namespace make_icons
