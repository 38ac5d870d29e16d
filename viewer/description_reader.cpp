// Reads the stored window description into the values the window is built
// from. Every byte is reached through ByteCursor, so a damaged or hostile
// description ends in a DescriptionError naming the offending offset, never
// in a read outside the input. Pictures are not copied: the result holds
// views into the input bytes.

#include "byte_cursor.h"
#include "description_format.h"
#include "window_description.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace gelmor {

// The holder arrays in WindowDescription (seen flags, pictures, rectangles) are indexed by holder
// number minus one, and HolderNumber bounds that number by the format's count, so the two counts
// must agree.
static_assert(format::kHolderCount == kHolderCount);

// The offset is kept apart from the message text so callers can read it without parsing the text.
DescriptionError::DescriptionError(std::size_t offset, const std::string& what)
    : std::runtime_error("window description, byte " + std::to_string(offset) + ": " + what),
      offset_(offset)
{
}

namespace {

using format::Form;
using format::Kind;

// Formats a byte for messages as 0x and two upper-case digits, e.g. 4 becomes "0x04"; snprintf
// cuts off anything that does not fit the buffer.
std::string Hex(unsigned value)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", value);
    return buf;
}

// The return after the switch covers a Kind value outside the four named ones.
const char* KindName(Kind kind)
{
    switch (kind) {
    case Kind::Window: return "window";
    case Kind::PictureArea: return "picture area";
    case Kind::Timer: return "timer";
    case Kind::ImageHolder: return "image holder";
    }
    return "control";
}

// The holder number k of a name "Image<k>", k from 1 to 32 without leading
// zeros; nothing for any other name.
std::optional<int> HolderNumber(std::string_view name)
{
    if (!name.starts_with(format::kHolderPrefix))
        return std::nullopt;
    std::string_view digits = name.substr(format::kHolderPrefix.size());
    // Refuses "Image", "Image07" and "Image100"; the leading-zero test also keeps k at 1 or more.
    if (digits.empty() || digits.size() > 2 || digits[0] == '0')
        return std::nullopt;
    int k = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // For "Image32" this gives 3, then 3 * 10 + 2 = 32.
        k = k * 10 + (c - '0');
    }
    // "Image33" to "Image99" pass the digit checks and are refused here.
    if (k > format::kHolderCount)
        return std::nullopt;
    return k;
}

// Reads one description in a single pass; CheckPlace and the property readers share the seen flags
// and holderNumber_, and Read moves out_ away, so each Reader is used once.
class Reader {
public:
    explicit Reader(ByteCursor description) : in_(description) {}

    // The order matters: CheckAllControlsPresent takes the end code's position from the cursor,
    // which only ReadRecords leaves just past that code.
    WindowDescription Read()
    {
        // Taken before the header is consumed, because the remaining-length field is checked
        // against the whole description.
        std::size_t length = in_.remaining();
        ReadHeader(length);
        ReadRecords();
        CheckAllControlsPresent();
        return std::move(out_);
    }

private:
    void ReadHeader(std::size_t length)
    {
        in_.expect(format::kMarker, "marker (expected FF CC)");
        // Offsets are taken before each read so that an error points at the start of the bad
        // field, not past it.
        std::size_t at = in_.offset();
        unsigned block = in_.u16("header block length");
        if (block != format::kHeaderBlockLength)
            throw DescriptionError(at, "header block length is " + std::to_string(block) + ", not 49");
        // Counts the records after the window's, not the window's own; ReadRecords compares it
        // when the end code arrives.
        count_ = in_.u8("record count");
        in_.expect(format::kWindowClassId, "window class identifier");
        in_.expect(format::kWindowInterfaceId, "window interface identifier");
        in_.expect(format::kFormKindClassId, "form kind class identifier");
        in_.take(format::kHeaderZeroCount, "header padding");
        at = in_.offset();
        std::uint32_t rest = in_.u32("remaining length");
        if (rest != length - format::kRemainingLengthAt)
            throw DescriptionError(at, "remaining length is " + std::to_string(rest) + ", but the description has " +
                                           std::to_string(length - format::kRemainingLengthAt) +
                                           " bytes from this field on");
    }

    // Every record is followed by tree codes: a first-child code makes the next record a child of
    // this one, a next-sibling code makes it a sibling, 02 closes the innermost open level and
    // asks for another code for that parent, and 04 ends the description. The next record's depth
    // is the number of open levels.
    void ReadRecords()
    {
        // Records whose children are being read, outermost first.
        std::vector<std::size_t> open;
        for (;;) {
            std::size_t current = ReadRecord(open.size());
            bool afterLevelEnd = false;
            for (;;) {
                std::size_t at = in_.offset();
                std::uint8_t code = in_.u8("tree code");
                // Codes go to the record physically last read, even after a 02 has moved current
                // to its parent.
                out_.records.back().treeCodes.push_back(code);
                // Taken again on each pass because current changes after a 02; the vector does not
                // grow inside this loop, so the reference stays valid.
                ControlRecord& rec = out_.records[current];
                // After a 02, a first-child code would reopen the parent that was just closed, so
                // that code falls through to the bad-code error.
                if (code == format::kFirstChild && !afterLevelEnd) {
                    if (rec.kind != static_cast<std::uint8_t>(Kind::Window) &&
                        rec.kind != static_cast<std::uint8_t>(Kind::PictureArea))
                        throw DescriptionError(at, rec.name + " cannot have children");
                    open.push_back(current);
                    break;
                }
                if (code == format::kNextSibling) {
                    if (open.empty())
                        throw DescriptionError(at, "the window's record cannot have a sibling");
                    break;
                }
                // E.g. window, first-child, Picture1, first-child, Timer1, next-sibling, the
                // holders, then 02 closes Picture1, another 02 closes the window, and 04 follows.
                if (code == format::kLastOfLevel) {
                    if (open.empty())
                        throw DescriptionError(at, "tree code 02 with no level open");
                    current = open.back();
                    open.pop_back();
                    afterLevelEnd = true;
                    continue;
                }
                if (code == format::kEndOfDescription) {
                    if (!open.empty())
                        throw DescriptionError(at, "end code 04 while " + std::to_string(open.size()) +
                                                       " level(s) are still open");
                    // With the window, Picture1, Timer1 and 32 holders there are 35 records, so
                    // the header must count 34.
                    std::size_t following = out_.records.size() - 1;
                    if (following != count_)
                        throw DescriptionError(at, "the header counts " + std::to_string(count_) + " records but " +
                                                       std::to_string(following) + " follow the window's");
                    // Bytes after the end code are refused rather than ignored.
                    if (!in_.atEnd())
                        throw DescriptionError(in_.offset(), std::to_string(in_.remaining()) +
                                                                 " bytes follow the end code 04");
                    return;
                }
                throw DescriptionError(at, "bad tree code " + Hex(code) +
                                               (afterLevelEnd ? " after 02" : ""));
            }
        }
    }

    // Reads one record at the given depth and returns its position.
    std::size_t ReadRecord(std::size_t depth)
    {
        // The position a record will take is also the index it must carry, so records must stand
        // in order from 0.
        std::size_t position = out_.records.size();
        ControlRecord rec;
        rec.offset = in_.offset();
        // Only positions 0 to count_ are allowed, so a stream of surplus records stops at the
        // first one beyond the count, before its size is read.
        if (position > count_)
            throw DescriptionError(rec.offset, "more records than the header's count " + std::to_string(count_));
        rec.size = in_.u32("record size");
        // size, index, name length, name's zero byte, kind, end mark
        constexpr std::uint32_t smallest = 4 + 1 + 2 + 1 + 1 + 1;
        if (rec.size < smallest)
            throw DescriptionError(rec.offset, "record size " + std::to_string(rec.size) + " is too small");
        // The size includes its own 4 bytes, which have already been read; the rest must fit in
        // what is left.
        if (rec.size - 4 > in_.remaining())
            throw DescriptionError(rec.offset, "record size " + std::to_string(rec.size) +
                                                   " runs past the description's end");
        // The body leaves out the 4-byte size and the 1-byte end mark: a record of size 10 has a
        // 5-byte body, just enough for an empty name. Reading through the slice keeps every field
        // inside its own record.
        ByteCursor body = in_.slice(rec.size - 5, "record");
        std::size_t endAt = in_.offset();
        // The end mark is checked before the body is parsed, so a wrong size is caught at the
        // record's boundary.
        std::uint8_t end = in_.u8("end mark");
        if (end != format::kEndMark)
            throw DescriptionError(endAt, "no end mark FF at the record's last byte (found " + Hex(end) + ")");

        std::size_t at = body.offset();
        rec.index = body.u8("record index");
        if (rec.index != position)
            throw DescriptionError(at, "record index " + std::to_string(rec.index) + " where " +
                                           std::to_string(position) + " was expected");
        std::uint16_t nameLength = body.u16("name length");
        // A name length of 0 is accepted; the zero byte after it is still required.
        auto name = body.take(nameLength, "name");
        rec.name.assign(name.begin(), name.end());
        at = body.offset();
        if (body.u8("name's zero byte") != 0)
            throw DescriptionError(at, "name " + rec.name + " is not followed by a zero byte");
        at = body.offset();
        std::uint8_t kindByte = body.u8("kind");
        auto kind = format::KindFromByte(kindByte);
        if (!kind)
            throw DescriptionError(at, "unknown kind " + Hex(kindByte));
        rec.kind = kindByte;
        // Placed before the properties because ReadPicture and Store need holderNumber_ of this
        // record.
        CheckPlace(rec, *kind, depth);

        ReadProperties(body, rec, *kind);
        out_.records.push_back(std::move(rec));
        return position;
    }

    // The tree this program needs: the window, its one picture area, and in
    // it the timer and the 32 holders.
    void CheckPlace(const ControlRecord& rec, Kind kind, std::size_t depth)
    {
        // refuse always throws, so no branch goes on past a failed check.
        auto refuse = [&](const std::string& why) { throw DescriptionError(rec.offset, why); };
        // Depth 0 is reached only by the first record: a sibling of the window is refused, and
        // after its level closes a first-child code is refused. Depth never goes past 2, since a
        // window or picture area below the window's child is refused here.
        switch (depth) {
        case 0:
            if (kind != Kind::Window)
                refuse("the first record is a " + std::string(KindName(kind)) + ", not the window");
            out_.formName = rec.name;
            return;
        case 1:
            if (kind != Kind::PictureArea || rec.name != format::kPictureAreaName)
                refuse("the window's child " + rec.name + " is not the picture area Picture1");
            if (seenPictureArea_)
                refuse("the window has a second child " + rec.name);
            seenPictureArea_ = true;
            return;
        default:
            if (kind == Kind::Timer) {
                if (rec.name != format::kTimerName)
                    refuse("timer " + rec.name + " is not Timer1");
                if (seenTimer_)
                    refuse("a second Timer1");
                seenTimer_ = true;
                return;
            }
            if (kind == Kind::ImageHolder) {
                auto k = HolderNumber(rec.name);
                if (!k)
                    refuse("image holder name " + rec.name + " is not Image1 to Image32");
                if (seenHolder_[*k - 1])
                    refuse("a second " + rec.name);
                seenHolder_[*k - 1] = true;
                // Read by ReadPicture and Store for the properties of this record, which
                // ReadRecord reads next.
                holderNumber_ = *k;
                return;
            }
            refuse(std::string("a ") + KindName(kind) + " " + rec.name + " inside Picture1");
        }
    }

    // Reads opcode and value pairs until the body ends; the value's form and width come from the
    // kind and opcode, and each opcode may stand once.
    void ReadProperties(ByteCursor& body, ControlRecord& rec, Kind kind)
    {
        // Indexed by the opcode byte itself, so all 256 values have a flag.
        std::array<bool, 256> seen{};
        while (!body.atEnd()) {
            std::size_t at = body.offset();
            std::uint8_t opcode = body.u8("opcode");
            auto shape = format::ShapeOf(kind, opcode);
            if (!shape)
                throw DescriptionError(at, "opcode " + Hex(opcode) + " is unknown in the " + KindName(kind) +
                                               " record " + rec.name);
            if (seen[opcode])
                throw DescriptionError(at, "opcode " + Hex(opcode) + " stands twice in " + rec.name);
            seen[opcode] = true;
            rec.opcodes.push_back(opcode);
            std::string what = "value of " + Hex(opcode) + " in " + rec.name;
            switch (shape->form) {
            case Form::Fixed:
                // Store gets a slice of exactly the declared width, so it cannot read into the
                // next opcode; bytes it leaves unread are dropped.
                Store(kind, opcode, body.slice(shape->width, what));
                break;
            case Form::Text:
                ReadText(body, kind, opcode, what);
                break;
            case Form::Picture:
                ReadPicture(body, what);
                break;
            }
        }
        // Runs only after the whole body, so required properties may stand in any order.
        auto need = [&](std::uint8_t opcode, const char* what) {
            if (!seen[opcode])
                throw DescriptionError(rec.offset, rec.name + " has no " + what + " (" + Hex(opcode) + ")");
        };
        switch (kind) {
        case Kind::Window:
            need(format::op::kCaption, "title");
            need(format::op::kClientArea, "client area");
            break;
        case Kind::PictureArea:
            need(format::op::kPictureRect, "rectangle");
            need(format::op::kScale, "scale");
            break;
        case Kind::Timer:
            need(format::op::kInterval, "interval");
            break;
        case Kind::ImageHolder:
            need(format::op::kPicture, "picture");
            break;
        }
    }

    // A text is a 16-bit length, that many bytes and a zero byte; only the window's caption is
    // kept, and other texts are only checked.
    void ReadText(ByteCursor& body, Kind kind, std::uint8_t opcode, const std::string& what)
    {
        std::uint16_t n = body.u16(what + " (text length)");
        auto chars = body.take(n, what);
        std::size_t at = body.offset();
        if (body.u8(what + " (zero byte)") != 0)
            throw DescriptionError(at, what + " is not followed by a zero byte");
        if (kind == Kind::Window && opcode == format::op::kCaption)
            out_.caption.assign(chars.begin(), chars.end());
    }

    // A picture is a 32-bit length n, then n bytes holding the tag, a 32-bit JPEG length m and the
    // JPEG itself.
    void ReadPicture(ByteCursor& body, const std::string& what)
    {
        std::uint32_t n = body.u32(what + " (picture length)");
        ByteCursor picture = body.slice(n, what);
        picture.expect(format::kPictureTag, "picture tag (expected 6C 74 00 00)");
        std::size_t at = picture.offset();
        std::uint32_t m = picture.u32("JPEG length");
        // E.g. n = 1008 requires m = 1000.
        if (m != n - format::kPictureTagAndLength)
            throw DescriptionError(at, "JPEG length " + std::to_string(m) + " is not the picture length " +
                                           std::to_string(n) + " less 8");
        at = picture.offset();
        auto jpeg = picture.take(m, "JPEG file");
        constexpr std::size_t markers = format::kJpegStart.size() + format::kJpegEnd.size();
        // The size test comes first so that the end-marker comparison below, which starts two
        // bytes before the end, stays inside the JPEG.
        if (jpeg.size() < markers || !std::equal(format::kJpegStart.begin(), format::kJpegStart.end(), jpeg.begin()))
            throw DescriptionError(at, "the picture does not start with the JPEG marker FF D8");
        if (!std::equal(format::kJpegEnd.begin(), format::kJpegEnd.end(), jpeg.end() - 2))
            throw DescriptionError(at + m - 2, "the picture does not end with the JPEG marker FF D9");
        // Stored for the holder that CheckPlace recorded for this record.
        out_.holderJpeg[holderNumber_ - 1] = jpeg;
    }

    // Keeps the fixed values the window is built from; the rest are only
    // checked for width.
    void Store(Kind kind, std::uint8_t opcode, ByteCursor value)
    {
        switch (kind) {
        case Kind::Window:
            if (opcode == format::op::kClientArea) {
                // The four 32-bit values are read in this order: left, top, width, height.
                out_.clientLeft = value.i32("client left");
                out_.clientTop = value.i32("client top");
                // Positive runs only after the read, so it finds the value's start by going back
                // from the cursor's offset.
                out_.clientWidth = Positive(value, value.i32("client width"), "client width");
                out_.clientHeight = Positive(value, value.i32("client height"), "client height");
            }
            break;
        case Kind::PictureArea:
            if (opcode == format::op::kPictureRect) {
                out_.pictureLeft = value.i16("picture left");
                out_.pictureTop = value.i16("picture top");
                out_.pictureWidth = Positive(value, value.i16("picture width"), "picture width");
                out_.pictureHeight = Positive(value, value.i16("picture height"), "picture height");
            } else if (opcode == format::op::kScale) {
                // Two bytes lead the four floats and are skipped.
                value.take(2, "scale lead");
                // Left and top may be zero or negative; only width and height must be non-zero.
                out_.scaleLeft = Finite(value, value.f32("scale left"), "scale left", false);
                out_.scaleTop = Finite(value, value.f32("scale top"), "scale top", false);
                out_.scaleWidth = Finite(value, value.f32("scale width"), "scale width", true);
                out_.scaleHeight = Finite(value, value.f32("scale height"), "scale height", true);
            }
            break;
        case Kind::Timer:
            if (opcode == format::op::kInterval)
                out_.timerInterval = Positive(value, value.i32("interval"), "timer interval");
            break;
        case Kind::ImageHolder:
            if (opcode == format::op::kHolderRect) {
                auto& r = out_.holderRect[holderNumber_ - 1];
                // The rectangle's fields are filled in array order, one 16-bit value each.
                for (auto& field : r)
                    field = value.i16("holder rectangle");
            }
            break;
        }
    }

    // A size or an interval of zero or less builds no usable window (a timer
    // that never ticks, a picture area of no size): refuse it here, where the
    // value stands, rather than let the program start and do nothing.
    template <typename Int>
    static Int Positive(const ByteCursor& value, Int got, const char* what)
    {
        // E.g. a picture width of -1 stored in 16 bits is reported at the offset 2 bytes before
        // the cursor, where the value starts.
        if (got <= 0)
            throw DescriptionError(value.offset() - sizeof(Int),
                                   std::string(what) + " is " + std::to_string(got) + ", not above 0");
        return got;
    }

    // Pointer positions are computed from the scale: a NaN or infinite value,
    // or an extent of zero, would turn every pointer move into garbage.
    static float Finite(const ByteCursor& value, float got, const char* what, bool extent)
    {
        // A negative extent passes; only zero, NaN and infinities are refused.
        if (!std::isfinite(got) || (extent && got == 0.0f))
            throw DescriptionError(value.offset() - sizeof(float),
                                   std::string(what) + (extent ? " is not a finite non-zero number"
                                                               : " is not a finite number"));
        return got;
    }

    void CheckAllControlsPresent()
    {
        // ReadRecords returns only after reading the end code as the last byte, so it stands one
        // byte before the cursor.
        std::size_t at = in_.offset() - 1; // the end code
        if (!seenPictureArea_)
            throw DescriptionError(at, "the window has no Picture1");
        if (!seenTimer_)
            throw DescriptionError(at, "Picture1 holds no Timer1");
        // Holders are checked in order, so the lowest-numbered missing one is reported.
        for (int k = 1; k <= kHolderCount; ++k)
            if (!seenHolder_[k - 1])
                throw DescriptionError(at, "no record for Image" + std::to_string(k));
    }

    ByteCursor in_;
    WindowDescription out_;
    unsigned count_ = 0;
    bool seenPictureArea_ = false;
    bool seenTimer_ = false;
    // One flag per holder, at holder number minus one.
    std::array<bool, kHolderCount> seenHolder_{};
    int holderNumber_ = 0; // of the holder record being read
};

} // namespace

// The table starts with a fixed-size entry giving the description's length and its offset in the
// table; the description is then read from that offset.
WindowDescription ReadWindowTable(std::span<const std::uint8_t> table)
{
    ByteCursor whole(table, 0);
    // Reading the entry through its own slice keeps those reads inside the entry even when the
    // table is shorter.
    ByteCursor entry = whole.slice(format::kEntrySize, "window-table entry");
    std::uint32_t entrySize = entry.u32("entry size");
    if (entrySize != format::kEntrySize)
        throw DescriptionError(0, "entry size is " + std::to_string(entrySize) + ", not 80");
    entry.expect(format::kWindowClassId, "window class identifier in the entry");
    // Skips ahead to absolute positions; this works because the cursor over the whole table starts
    // counting at 0.
    entry.take(format::kEntryLengthAt - entry.offset(), "entry");
    std::uint32_t length = entry.u32("description length");
    entry.take(format::kEntryDescriptionOffsetAt - entry.offset(), "entry");
    std::uint32_t start = entry.u32("description offset");

    // The description must start after the entry; a start equal to the table's size is allowed
    // only with length 0.
    if (start < format::kEntrySize || start > table.size())
        throw DescriptionError(format::kEntryDescriptionOffsetAt,
                               "description offset " + std::to_string(start) + " is outside the table's " +
                                   std::to_string(table.size()) + " bytes after the entry");
    // Compared as a remainder, so start plus length cannot overflow; start is already known to be
    // no larger than the table.
    if (length > table.size() - start)
        throw DescriptionError(format::kEntryLengthAt, "description length " + std::to_string(length) +
                                                           " runs past the table's end");
    // The cursor is given start as its first offset, as the whole table was given 0. The result
    // holds views into table, so table must outlive it.
    return Reader(ByteCursor(table.subspan(start, length), start)).Read();
}

} // namespace gelmor
