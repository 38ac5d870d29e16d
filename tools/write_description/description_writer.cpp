/*
 * Builds a binary window description that embeds the frame pictures: a fixed-size entry, a header,
 * then a tree of records for the window, its picture area, a timer and one image holder per
 * picture. ByteWriter appends little-endian values and later patches 32-bit lengths at remembered
 * offsets, so each length is first written as zero and filled in once what follows it is known.
 * WriteWindowTable checks every picture before writing anything.
 */
#include "description_writer.h"

#include "description_format.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

namespace gelmor {
namespace {

using format::Kind;

class ByteWriter {
public:
    std::size_t size() const { return bytes_.size(); }
    std::vector<std::uint8_t>& bytes() { return bytes_; }

    void u8(std::uint8_t v) { bytes_.push_back(v); }
    // Little-endian: u32(0x01020304) appends 04 03 02 01, and i16(-1) appends FF FF.
    void u16(std::uint16_t v) { le(v, 2); }
    void u32(std::uint32_t v) { le(v, 4); }
    void i16(std::int16_t v) { u16(static_cast<std::uint16_t>(v)); }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void put(std::span<const std::uint8_t> b) { bytes_.insert(bytes_.end(), b.begin(), b.end()); }
    void zeros(std::size_t n) { bytes_.insert(bytes_.end(), n, 0); }
    // A 16-bit length, the characters and a zero byte (names and texts).
    void text(std::string_view s)
    {
        // The length counts the characters only, not the zero byte after them.
        u16(static_cast<std::uint16_t>(s.size()));
        bytes_.insert(bytes_.end(), s.begin(), s.end());
        u8(0);
    }
    void patchU32(std::size_t at, std::uint32_t v)
    {
        // Overwrites four bytes already written at offset at, in the same little-endian order.
        for (int i = 0; i < 4; ++i)
            bytes_[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }

private:
    void le(std::uint32_t v, int width)
    {
        for (int i = 0; i < width; ++i)
            bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    std::vector<std::uint8_t> bytes_;
};

// Throws instead of truncating when a length exceeds 32 bits; picture goes into the error as
// given, 0 when the caller names none.
std::uint32_t Fits32(std::size_t n, const std::string& what, int picture = 0)
{
    if (n > std::numeric_limits<std::uint32_t>::max())
        throw DescriptionInputError(what + " is too large for the format's 32-bit lengths", picture);
    return static_cast<std::uint32_t>(n);
}

// Writes one record: size placeholder, index, name, kind, then whatever
// `properties` writes, then the end mark; the size is filled in last.
template <typename Properties>
void Record(ByteWriter& w, std::uint8_t index, std::string_view name, Kind kind, Properties properties)
{
    // The size covers the whole record from its own field to the end mark: name "ab" with no
    // properties gives 4 + 1 + 2 + 2 + 1 + 1 + 1 = 12.
    std::size_t start = w.size();
    w.u32(0);
    w.u8(index);
    w.text(name);
    w.u8(static_cast<std::uint8_t>(kind));
    properties();
    w.u8(format::kEndMark);
    w.patchU32(start, Fits32(w.size() - start, "a record"));
}

void WindowRecord(ByteWriter& w)
{
    Record(w, 0, format::kWindowName, Kind::Window, [&] {
        w.u8(format::op::kCaption);
        w.text(format::kTitle);
        // Each property is one operation byte followed by a value of that operation's width.
        w.u8(0x19); w.u16(3);
        w.u8(0x43); w.u8(0); // stands after 0x19, out of ascending order
        w.u8(0x22); w.u8(1);
        w.u8(0x23); w.i32(-1);
        w.u8(0x24); w.text(format::kFormText);
        w.u8(0x26); w.u8(0);
        w.u8(0x27); w.u8(0);
        w.u8(0x28); w.u8(0);
        w.u8(format::op::kClientArea);
        for (auto v : format::kClientArea)
            w.i32(v);
        w.u8(0x46); w.u8(2);
    });
}

void PictureAreaRecord(ByteWriter& w)
{
    Record(w, 1, format::kPictureAreaName, Kind::PictureArea, [&] {
        w.u8(format::op::kPictureRect);
        for (auto v : format::kPictureRect)
            w.i16(v);
        w.u8(0x12); w.u16(0);
        w.u8(format::op::kScale);
        w.u16(0);
        w.put(format::kScaleBytes);
        w.u8(0x43); w.u8(0); // stands after 0x1A, out of ascending order
        w.u8(0x32); w.u8(1);
    });
}

void TimerRecord(ByteWriter& w)
{
    Record(w, 2, format::kTimerName, Kind::Timer, [&] {
        w.u8(format::op::kInterval); w.i32(format::kTimerInterval);
        w.u8(0x07); w.i32(format::kTimerLeft);
        w.u8(0x08); w.i32(format::kTimerTop);
    });
}

void HolderRecord(ByteWriter& w, std::uint8_t index, int k, std::span<const std::uint8_t> jpeg)
{
    std::string name = std::string(format::kHolderPrefix) + std::to_string(k);
    Record(w, index, name, Kind::ImageHolder, [&] {
        w.u8(format::op::kPicture);
        // The length is the JPEG plus kPictureTagAndLength bytes; checking this sum also bounds
        // the plain cast of jpeg.size() two lines down.
        w.u32(Fits32(jpeg.size() + format::kPictureTagAndLength, "picture " + std::to_string(k), k));
        w.put(format::kPictureTag);
        w.u32(static_cast<std::uint32_t>(jpeg.size()));
        w.put(jpeg);
        w.u8(format::op::kHolderRect);
        for (auto v : format::kHolderRect)
            w.i16(v);
        // Holders 1 to 10 get two extra properties and holders 1 and 2 one more; the rest carry
        // only the rectangle and the 0x08 flag.
        if (k <= 10) {
            w.u8(0x07); w.u8(0);
        }
        w.u8(0x08); w.u8(0); // hidden
        if (k <= 10) {
            w.u8(0x0C); w.u8(1);
        }
        if (k <= 2) {
            w.u8(0x18); w.u8(1);
        }
    });
}

void CheckJpeg(std::span<const std::uint8_t> jpeg, int k)
{
    auto starts = [&](auto marker) { return std::equal(marker.begin(), marker.end(), jpeg.begin()); };
    auto ends = [&](auto marker) { return std::equal(marker.begin(), marker.end(), jpeg.end() - 2); };
    // The size test runs before either comparison reads the span.
    if (jpeg.size() < 4 || !starts(format::kJpegStart))
        throw DescriptionInputError("picture " + std::to_string(k) + " is not a JPEG file (no FF D8 at its start)", k);
    if (!ends(format::kJpegEnd))
        throw DescriptionInputError("picture " + std::to_string(k) + " does not end with the JPEG marker FF D9", k);
}

} // namespace

std::vector<std::uint8_t> WriteWindowTable(std::span<const std::vector<std::uint8_t>> jpegs)
{
    // The count and every picture are checked before any byte is written, so a bad picture k fails
    // with its 1-based number.
    if (jpegs.size() != static_cast<std::size_t>(format::kHolderCount))
        throw DescriptionInputError("need " + std::to_string(format::kHolderCount) + " pictures, got " +
                                    std::to_string(jpegs.size()));
    for (int k = 1; k <= format::kHolderCount; ++k)
        CheckJpeg(jpegs[k - 1], k);

    ByteWriter w;
    // Offsets inside the description are counted from here, the first byte after the entry.
    constexpr std::size_t start = format::kEntrySize;

    // The entry; the description's length is filled in at the end.
    w.u32(format::kEntrySize);
    w.put(format::kWindowClassId);
    w.zeros(20);
    w.u32(format::kEntryValue40);
    w.zeros(20);
    w.u32(0); // length, patched below
    w.u32(0);
    w.u32(static_cast<std::uint32_t>(start));
    w.u32(format::kEntryValue76);
    // Guards the entry's constants: its fields must add up to kEntrySize.
    if (w.size() != format::kEntrySize)
        throw std::logic_error("window-table entry laid out wrongly");

    // Header; the remaining length at 89 is filled in at the end.
    w.put(format::kMarker);
    w.u16(format::kHeaderBlockLength);
    w.u8(2 + format::kHolderCount); // Picture1, Timer1 and the holders
    w.put(format::kWindowClassId);
    w.put(format::kWindowInterfaceId);
    w.put(format::kFormKindClassId);
    w.zeros(format::kHeaderZeroCount);
    w.u32(0);
    if (w.size() != start + format::kHeaderSize)
        throw std::logic_error("description header laid out wrongly");

    WindowRecord(w);
    // The marks between records shape the tree: first-child after the window and after the picture
    // area, next-sibling after the timer and between holders, last-of-level after the final
    // holder.
    w.u8(format::kFirstChild);
    PictureAreaRecord(w);
    w.u8(format::kFirstChild);
    TimerRecord(w);
    w.u8(format::kNextSibling);
    // Indexes 0 to 2 went to the window, picture area and timer; holders follow in
    // kHolderRecordOrder, not in picture order, each taking its own JPEG as jpegs[k - 1].
    std::uint8_t index = 3;
    for (int k : format::kHolderRecordOrder) {
        HolderRecord(w, index++, k, jpegs[k - 1]);
        w.u8(k == format::kHolderRecordOrder.back() ? format::kLastOfLevel : format::kNextSibling);
    }
    w.u8(format::kLastOfLevel);       // end of Picture1's level
    w.u8(format::kEndOfDescription);  // applies to the window

    std::uint32_t length = Fits32(w.size() - start, "the description");
    w.patchU32(format::kEntryLengthAt, length);
    // The header's field equals the bytes from that field's own offset to the end: a 5000-byte
    // description stores 5000 in the entry and 5000 - kRemainingLengthAt in the header.
    w.patchU32(start + format::kRemainingLengthAt, length - static_cast<std::uint32_t>(format::kRemainingLengthAt));
    return std::move(w.bytes());
}

} // namespace gelmor
