/*
 * Reads an icon file into ARGB images: a header of three little-endian words (0, 1, then the image
 * count), a directory of 16-byte entries, and for each entry a 40-byte bitmap header, a palette,
 * colour bits and an AND mask. Cursor reads fields over a byte span and throws IconFileError with
 * a file offset on any read past its end, so no length taken from the file can index outside it.
 * ReadIconFile reads the whole directory first, then hands each entry to ReadImage, which reads
 * only inside that entry's own bytes.
 */
#include "icon_file.h"

namespace gelmor {

IconFileError::IconFileError(std::size_t offset, const std::string& what)
    : std::runtime_error("icon file, byte " + std::to_string(offset) + ": " + what), offset_(offset)
{
}

namespace {

// Reads little-endian fields from a byte range; a read past its end throws.
class Cursor {
public:
    // `base` is where `bytes` starts in the whole file, so that errors name
    // file offsets.
    Cursor(std::span<const std::uint8_t> bytes, std::size_t base) : bytes_(bytes), base_(base) {}

    std::size_t position() const { return position_; }

    std::uint8_t u8()
    {
        need(1);
        return bytes_[position_++];
    }

    std::uint16_t u16()
    {
        need(2);
        const auto v = static_cast<std::uint16_t>(bytes_[position_] | bytes_[position_ + 1] << 8);
        position_ += 2;
        return v;
    }

    std::uint32_t u32()
    {
        // The low half is read into its own variable because the two operands of `|` in one
        // expression could be evaluated in either order.
        const std::uint32_t low = u16();
        return low | static_cast<std::uint32_t>(u16()) << 16;
    }

    std::span<const std::uint8_t> take(std::size_t count)
    {
        need(count);
        const auto part = bytes_.subspan(position_, count);
        position_ += count;
        return part;
    }

private:
    void need(std::size_t count) const
    {
        // Compared against the bytes left rather than as position_ + count, so a huge count cannot
        // wrap round; position_ never passes the size, so the subtraction cannot go below zero.
        if (count > bytes_.size() - position_)
            throw IconFileError(base_ + position_, "the file ends inside a field");
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t base_;
    std::size_t position_ = 0;
};

constexpr std::uint32_t kBitmapHeaderSize = 40;
constexpr std::size_t kDirectoryEntrySize = 16;

std::size_t RowBytes(int width, int bitsPerPixel)
{
    // Rows are padded to whole 32-bit words: width 10 at 4 bits is 40 bits, (40 + 31) / 32 = 2
    // words, 8 bytes; its mask row is (10 + 31) / 32 = 1 word, 4 bytes.
    return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel) + 31) / 32 * 4;
}

struct DirectoryEntry {
    std::size_t at;  // where the entry stands, for messages
    int width, height, colourCount, bitsPerPixel;
    std::uint32_t bytes, offset;
};

IconImage ReadImage(std::span<const std::uint8_t> file, const DirectoryEntry& entry)
{
    // Tested in this order so that no sum of offset and length can overflow.
    if (entry.offset > file.size() || entry.bytes > file.size() - entry.offset)
        throw IconFileError(entry.at, "the image lies outside the file");
    // The image is read from its own bytes only, so nothing in it can reach
    // into a neighbour.
    Cursor c(file.subspan(entry.offset, entry.bytes), entry.offset);
    auto fail = [&](const std::string& what) { return IconFileError(entry.offset, what); };

    if (c.u32() != kBitmapHeaderSize)
        throw fail("not a bitmap image (PNG or an unknown header)");
    const std::uint32_t width = c.u32();
    // The header's height counts the colour rows and the mask rows together, hence twice the
    // directory's height.
    const std::uint32_t doubleHeight = c.u32();
    const std::uint16_t planes = c.u16();
    const std::uint16_t bpp = c.u16();
    const std::uint32_t compression = c.u32();
    c.u32();  // image size: recomputed below, some writers leave it 0
    c.u32();  // resolution, unused
    c.u32();
    const std::uint32_t coloursUsed = c.u32();
    c.u32();  // important colours, unused

    if (static_cast<int>(width) != entry.width || doubleHeight != 2u * static_cast<std::uint32_t>(entry.height))
        throw fail("the bitmap's size differs from the directory's");
    if (planes != 1 || compression != 0)
        throw fail("only uncompressed single-plane bitmaps are read");
    if (bpp != 1 && bpp != 4 && bpp != 8)
        throw fail("only 1, 4 and 8 bits per pixel are read");
    // A palette of 0 colours means the full one (16 at 4 bits); a larger count is refused, so the
    // palette never exceeds 256 entries.
    const std::uint32_t fullPalette = 1u << bpp;
    const std::uint32_t paletteSize = coloursUsed == 0 ? fullPalette : coloursUsed;
    if (paletteSize > fullPalette)
        throw fail("the palette is larger than the bit depth allows");

    std::vector<std::uint32_t> palette(paletteSize);
    for (std::uint32_t& colour : palette) {
        // Each palette entry is blue, green, red and a spare byte; the declarators are read in
        // order, and alpha is set to opaque.
        const std::uint32_t blue = c.u8(), green = c.u8(), red = c.u8();
        c.u8();
        colour = 0xFF000000u | red << 16 | green << 8 | blue;
    }

    IconImage image;
    image.width = entry.width;
    image.height = entry.height;
    image.bitsPerPixel = bpp;
    image.colourCount = entry.colourCount;
    const auto w = static_cast<std::size_t>(entry.width);
    const auto h = static_cast<std::size_t>(entry.height);
    image.argb.assign(w * h, 0);

    const std::size_t colourPosition = c.position();
    // Both blocks are checked to fit here, so every row index below stays inside them.
    const auto colourBits = c.take(RowBytes(entry.width, bpp) * h);
    const auto maskBits = c.take(RowBytes(entry.width, 1) * h);

    // Rows are stored bottom row first.
    for (std::size_t y = 0; y < h; ++y) {
        // y = 0 takes the last stored row, since the file keeps the bottom row first.
        const auto colourRow = colourBits.subspan((h - 1 - y) * RowBytes(entry.width, bpp));
        const auto maskRow = maskBits.subspan((h - 1 - y) * RowBytes(entry.width, 1));
        for (std::size_t x = 0; x < w; ++x) {
            // A set mask bit leaves the pixel at 0; the leftmost pixel is the byte's top bit.
            if (maskRow[x / 8] & (0x80 >> (x % 8)))
                continue;  // transparent
            const std::size_t bit = x * bpp;
            // At 4 bits, x = 2 gives bit 8: byte 1, shift 4, the high nibble; x = 3 gives bit 12:
            // shift 0, the low nibble.
            const unsigned index = (colourRow[bit / 8] >> (8 - bpp - bit % 8)) & (fullPalette - 1);
            // Only possible when coloursUsed made the palette shorter than the bit depth allows.
            if (index >= palette.size())
                throw IconFileError(entry.offset + colourPosition, "a pixel names a colour past the palette");
            image.argb[y * w + x] = palette[index];
        }
    }
    return image;
}

} // namespace

std::vector<IconImage> ReadIconFile(std::span<const std::uint8_t> bytes)
{
    Cursor c(bytes, 0);
    if (c.u16() != 0 || c.u16() != 1)
        throw IconFileError(0, "not an icon file");
    const std::uint16_t count = c.u16();
    if (count == 0)
        throw IconFileError(4, "the icon file holds no image");

    std::vector<DirectoryEntry> entries;
    for (std::uint16_t i = 0; i < count; ++i) {
        DirectoryEntry e{};
        e.at = c.position();
        const std::uint8_t width = c.u8(), height = c.u8();
        // A stored 0 stands for 256 pixels.
        e.width = width == 0 ? 256 : width;
        e.height = height == 0 ? 256 : height;
        e.colourCount = c.u8();
        c.u8();  // reserved
        c.u16(); // planes: the bitmap header's own value is the one checked
        e.bitsPerPixel = c.u16();
        e.bytes = c.u32();
        e.offset = c.u32();
        entries.push_back(e);
    }

    std::vector<IconImage> images;
    for (const DirectoryEntry& e : entries) {
        IconImage image = ReadImage(bytes, e);
        // A directory depth of 0 is accepted as unstated; any other must match the bitmap's.
        if (e.bitsPerPixel != 0 && e.bitsPerPixel != image.bitsPerPixel)
            throw IconFileError(e.at, "the directory's bit depth differs from the bitmap's");
        images.push_back(std::move(image));
    }
    return images;
}

} // namespace gelmor
