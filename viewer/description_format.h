#pragma once

// The byte format of the stored window description, shared by the writer
// (tools/write_description) and the reader (description_reader.cpp).
//
// All integers are little-endian, floats are IEEE 754 single precision,
// nothing is aligned. Lengths are twips (15 to a pixel at 96 dpi).
//
// Window table: one 80-byte entry, then the description.
//
//   offset width  value
//     0     4     80, the size of the entry
//     4    16     the window's class identifier (kWindowClassId)
//    20    20     zero
//    40     4     0x1110
//    44    20     zero
//    64     4     L, the description's length in bytes
//    68     4     zero
//    72     4     where the description starts. The field is 32 bits wide,
//                 too narrow for a pointer in a 64-bit program, so it holds
//                 the description's offset from the entry's first byte; the
//                 writer puts the description right after the entry (80).
//    76     4     0x4C
//
// Description header (93 bytes):
//
//     0     2     FF CC marker
//     2     2     49: length of the block that follows (count + 3 GUIDs)
//     4     1     C: number of control records after the window's own
//     5    48     window class id, window interface id, form-kind class id
//    53    36     zero
//    89     4     L - 89: bytes from this field to the end
//
// Then the records in depth-first order. A record:
//
//   size (u32, counts the record through its end mark, not the tree codes),
//   index (u8), name length (u16), name, zero byte, kind (u8),
//   properties, end mark FF.
//
// A property is an opcode byte and a value whose form and width depend on
// the opcode *and the record's kind* (0x03 is 4 bytes in a timer but 8 in an
// image holder). Forms: fixed width; text (u16 n, n chars, zero byte);
// picture (u32 N, tag 6C 74 00 00, u32 M = N - 8, M bytes of JPEG file).
//
// After each record one tree code: 01 first child follows, 03 next sibling
// follows, 02 the level ends and one more code applies to the containing
// record, 04 the description ends (its last byte).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace gelmor::format {

using Guid = std::array<std::uint8_t, 16>;

// A GUID in its usual byte layout: three little-endian fields, then eight
// bytes as written.
constexpr Guid MakeGuid(std::uint32_t a, std::uint16_t b, std::uint16_t c,
                        std::array<std::uint8_t, 8> d)
{
    return {static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(a >> 8),
            static_cast<std::uint8_t>(a >> 16), static_cast<std::uint8_t>(a >> 24),
            static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(b >> 8),
            static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
            d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7]};
}

// {8480C2BD-0460-431E-8FBF-0C09D1C3606F}
constexpr Guid kWindowClassId =
    MakeGuid(0x8480C2BD, 0x0460, 0x431E, {0x8F, 0xBF, 0x0C, 0x09, 0xD1, 0xC3, 0x60, 0x6F});
// {DDD9378B-21FD-42CB-A764-A8DF4D76FE5C}
constexpr Guid kWindowInterfaceId =
    MakeGuid(0xDDD9378B, 0x21FD, 0x42CB, {0xA7, 0x64, 0xA8, 0xDF, 0x4D, 0x76, 0xFE, 0x5C});
// {33AD4F3A-6699-11CF-B70C-00AA0060D393}
constexpr Guid kFormKindClassId =
    MakeGuid(0x33AD4F3A, 0x6699, 0x11CF, {0xB7, 0x0C, 0x00, 0xAA, 0x00, 0x60, 0xD3, 0x93});

// Window-table entry.
constexpr std::size_t kEntrySize = 80;
constexpr std::uint32_t kEntryValue40 = 0x1110;
constexpr std::size_t kEntryLengthAt = 64;
constexpr std::size_t kEntryDescriptionOffsetAt = 72;
constexpr std::uint32_t kEntryValue76 = 0x4C;

// Description header.
constexpr std::array<std::uint8_t, 2> kMarker = {0xFF, 0xCC};
constexpr std::uint16_t kHeaderBlockLength = 1 + 3 * 16;
constexpr std::size_t kHeaderZeroCount = 36;
constexpr std::size_t kRemainingLengthAt = 89;
constexpr std::size_t kHeaderSize = 93;

constexpr std::uint8_t kEndMark = 0xFF;

enum class Kind : std::uint8_t {
    PictureArea = 0x00,
    Timer = 0x0B,
    Window = 0x0D,
    ImageHolder = 0x18,
};

enum TreeCode : std::uint8_t {
    kFirstChild = 0x01,
    kLastOfLevel = 0x02,
    kNextSibling = 0x03,
    kEndOfDescription = 0x04,
};

enum class Form : std::uint8_t { Fixed, Text, Picture };

struct PropertyShape {
    Form form;
    std::uint8_t width; // for Fixed only
};

// Opcodes whose values the window is built from. The others are stored and
// checked for width but carry nothing the program uses.
namespace op {
// window
constexpr std::uint8_t kCaption = 0x01;
constexpr std::uint8_t kClientArea = 0x35;   // 4 x i32: left, top, width, height
// picture area
constexpr std::uint8_t kPictureRect = 0x05;  // 4 x i16
constexpr std::uint8_t kScale = 0x1A;        // i16 0, then 4 x float
// timer
constexpr std::uint8_t kInterval = 0x03;     // i32 milliseconds
// image holder
constexpr std::uint8_t kPicture = 0x02;
constexpr std::uint8_t kHolderRect = 0x03;   // 4 x i16
} // namespace op

// How the value of `opcode` is laid out in a record of `kind`; nothing for an
// opcode the kind does not know.
constexpr std::optional<PropertyShape> ShapeOf(Kind kind, std::uint8_t opcode)
{
    constexpr PropertyShape text{Form::Text, 0};
    auto fixed = [](std::uint8_t width) { return PropertyShape{Form::Fixed, width}; };
    switch (kind) {
    case Kind::Window:
        switch (opcode) {
        case 0x01: return text;
        case 0x19: return fixed(2);
        case 0x22: return fixed(1);
        case 0x23: return fixed(4);
        case 0x24: return text;
        case 0x26: case 0x27: case 0x28: return fixed(1);
        case 0x35: return fixed(16);
        case 0x43: return fixed(1);
        case 0x46: return fixed(1);
        }
        break;
    case Kind::PictureArea:
        switch (opcode) {
        case 0x05: return fixed(8);
        case 0x12: return fixed(2);
        case 0x1A: return fixed(18);
        case 0x32: return fixed(1);
        case 0x43: return fixed(1);
        }
        break;
    case Kind::Timer:
        switch (opcode) {
        case 0x03: case 0x07: case 0x08: return fixed(4);
        }
        break;
    case Kind::ImageHolder:
        switch (opcode) {
        case 0x02: return PropertyShape{Form::Picture, 0};
        case 0x03: return fixed(8);
        case 0x07: case 0x08: case 0x0C: case 0x18: return fixed(1);
        }
        break;
    }
    return std::nullopt;
}

constexpr std::optional<Kind> KindFromByte(std::uint8_t b)
{
    switch (b) {
    case 0x00: return Kind::PictureArea;
    case 0x0B: return Kind::Timer;
    case 0x0D: return Kind::Window;
    case 0x18: return Kind::ImageHolder;
    }
    return std::nullopt;
}

// Picture values: u32 N, this tag, u32 M = N - 8, then M bytes of JPEG.
constexpr std::array<std::uint8_t, 4> kPictureTag = {0x6C, 0x74, 0x00, 0x00};
constexpr std::size_t kPictureTagAndLength = 8;

constexpr std::array<std::uint8_t, 2> kJpegStart = {0xFF, 0xD8};
constexpr std::array<std::uint8_t, 2> kJpegEnd = {0xFF, 0xD9};

// The values of this program's window.
constexpr std::string_view kWindowName = "Gelmor";
constexpr std::string_view kPictureAreaName = "Picture1";
constexpr std::string_view kTimerName = "Timer1";
constexpr std::string_view kHolderPrefix = "Image";
constexpr std::string_view kFormText = "Form1";
constexpr std::string_view kTitle =
    "           Gelmor full-crosshead design (lubricant control)"
    "       Both piston skirts (press the SpaceBar key to unhide) are rid of thrust loads"
    "         Use: . , / mouse"
    "        ESC to Quit";
static_assert(kTitle.size() == 187);

constexpr std::array<std::int32_t, 4> kClientArea = {45, 435, 15030, 9645};
constexpr std::array<std::int16_t, 4> kPictureRect = {0, 0, 15030, 11520};
// Picture1's own scale: left, top, width, height. Kept as bytes so the writer
// stores exactly these bit patterns (14.882728 and 955/32).
constexpr std::array<std::uint8_t, 16> kScaleBytes = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0xA7, 0x1F, 0x6E, 0x41, 0x00, 0xC0, 0xEE, 0x41};
constexpr std::int32_t kTimerInterval = 50;
constexpr std::int32_t kTimerLeft = 360;
constexpr std::int32_t kTimerTop = 600;
constexpr std::array<std::int16_t, 4> kHolderRect = {0, 0, 15000, 9600};

constexpr int kHolderCount = 32;
// Holder numbers in record order, depth-first under Picture1 after Timer1.
constexpr std::array<int, kHolderCount> kHolderRecordOrder = {
    32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14,
    12, 11, 13,
    10, 9, 8, 7, 6, 5, 4, 3, 2, 1};

} // namespace gelmor::format
