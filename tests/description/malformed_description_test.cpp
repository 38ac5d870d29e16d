// Damaged descriptions are refused with the offset of the fault, and the
// reader never reads outside the bytes it is given.

#include "description_writer.h"
#include "jpeg_fixture.h"
#include "window_description.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace gelmor {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Offsets of the well-formed fixture, from the entry's first byte.
struct Layout {
    std::size_t size = 0;                       // of the whole table
    std::size_t last = 0;                       // the final 04
    std::map<std::string, std::size_t> record;  // name -> offset of its size field
    std::map<std::string, std::uint32_t> recordSize;
    std::size_t jpeg32 = 0;                     // length of Image32's JPEG
};

// Fixed places in every description written by this program.
constexpr std::size_t kCount = 84, kRemaining = 169, kWindow = 173, kTitleLength = 189, kTitleZero = 378,
                      kWindowEnd = 425, kTimer = 481, kTimerCode = 512;
// Values inside the small records: the client width, Picture1's width and
// scale width, and Timer1's interval.
constexpr std::size_t kClientWidth = 415, kPictureWidth = 449, kScaleWidth = 467, kInterval = 497;
// Within a holder record with a two-digit name, opcode 0x02 stands at +16.
constexpr std::size_t kPictureN = 17, kPictureTag = 21, kPictureM = 25, kJpeg = 29;

const Bytes& Good()
{
    static const Bytes table = WriteWindowTable(test::MakeFramePictures());
    return table;
}

Layout LayoutOf(const Bytes& t)
{
    WindowDescription d = ReadWindowTable(t);
    Layout l;
    l.size = t.size();
    l.last = t.size() - 1;
    for (const ControlRecord& r : d.records) {
        l.record[r.name] = r.offset;
        l.recordSize[r.name] = r.size;
    }
    l.jpeg32 = d.holderJpeg[31].size();
    return l;
}

std::uint32_t Get32(const Bytes& t, std::size_t at)
{
    return t[at] | t[at + 1] << 8 | t[at + 2] << 16 | static_cast<std::uint32_t>(t[at + 3]) << 24;
}

void Put32(Bytes& t, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        t[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Sets the description's length in the entry and at offset 89 of the header
// (when the header still reaches it), so only the fault under test remains.
void SetLength(Bytes& t, std::size_t length)
{
    Put32(t, 64, static_cast<std::uint32_t>(length));
    if (t.size() >= kRemaining + 4)
        Put32(t, kRemaining, static_cast<std::uint32_t>(length - 89));
}

void Truncate(Bytes& t, std::size_t descriptionBytes)
{
    t.resize(80 + descriptionBytes);
    SetLength(t, descriptionBytes);
}

// Removes bytes inside the record at `record`, keeping every length true.
void RemoveFromRecord(Bytes& t, std::size_t record, std::size_t at, std::size_t count)
{
    t.erase(t.begin() + at, t.begin() + at + count);
    Put32(t, record, Get32(t, record) - static_cast<std::uint32_t>(count));
    SetLength(t, t.size() - 80);
}

struct Malformed {
    const char* what;
    std::function<void(Bytes&, const Layout&)> spoil;
    std::function<std::size_t(const Layout&)> offset;
    const char* message; // a word the error must contain
};

std::function<std::size_t(const Layout&)> At(std::size_t at)
{
    return [at](const Layout&) { return at; };
}

std::function<std::size_t(const Layout&)> InRecord(std::string name, std::size_t delta)
{
    return [name, delta](const Layout& l) { return l.record.at(name) + delta; };
}

TEST(MalformedDescription, EachFaultIsRefusedAtItsOffset)
{
    const Bytes& good = Good();
    const Layout layout = LayoutOf(good);

    const Malformed cases[] = {
        // The window-table entry.
        {"table shorter than its entry", [](Bytes& t, auto&) { t.resize(60); }, At(0), "needs 80"},
        {"entry size not 80", [](Bytes& t, auto&) { Put32(t, 0, 81); }, At(0), "entry size"},
        {"entry class id", [](Bytes& t, auto&) { t[4] ^= 1; }, At(4), "class identifier"},
        {"description length past the end", [](Bytes& t, auto&) { Put32(t, 64, Get32(t, 64) + 1); }, At(64),
         "past"},
        {"description offset past the end",
         [](Bytes& t, auto&) { Put32(t, 72, static_cast<std::uint32_t>(t.size() + 1)); }, At(72), "outside"},
        {"description offset inside the entry", [](Bytes& t, auto&) { Put32(t, 72, 40); }, At(72), "outside"},
        // The header.
        {"marker", [](Bytes& t, auto&) { t[81] = 0xCD; }, At(80), "marker"},
        {"block length", [](Bytes& t, auto&) { t[82] = 48; }, At(82), "block length"},
        {"interface id", [](Bytes& t, auto&) { t[110] ^= 0x80; }, At(101), "interface"},
        {"length at 89", [](Bytes& t, auto&) { Put32(t, kRemaining, Get32(t, kRemaining) + 1); }, At(kRemaining),
         "remaining length"},
        // Truncations at structural boundaries, with consistent lengths.
        {"cut inside the class ids", [](Bytes& t, auto&) { Truncate(t, 50); }, At(117), "needs 16"},
        {"cut inside the length at 89", [](Bytes& t, auto&) { Truncate(t, 91); }, At(kRemaining), "needs 4"},
        {"cut after the header", [](Bytes& t, auto&) { Truncate(t, 93); }, At(kWindow), "record size needs"},
        {"cut inside the window record", [](Bytes& t, auto&) { Truncate(t, 200); }, At(kWindow), "runs past"},
        {"cut before a tree code", [](Bytes& t, auto&) { Truncate(t, 93 + 253); }, At(kWindowEnd + 1),
         "tree code needs"},
        {"cut inside a picture",
         [](Bytes& t, const Layout& l) { Truncate(t, l.record.at("Image32") - 80 + kJpeg + 10); },
         InRecord("Image32", 0), "runs past"},
        {"cut before the final 04", [](Bytes& t, auto&) { Truncate(t, t.size() - 80 - 1); },
         At(layout.last), "tree code needs"},
        // Records.
        {"window size one too large", [](Bytes& t, auto&) { Put32(t, kWindow, 254); }, At(kWindowEnd + 1),
         "end mark"},
        {"holder size one too small",
         [](Bytes& t, const Layout& l) { Put32(t, l.record.at("Image32"), l.recordSize.at("Image32") - 1); },
         InRecord("Image32", layout.recordSize.at("Image32") - 2), "end mark"},
        {"record size past the end", [](Bytes& t, auto&) { Put32(t, kWindow, 0x7FFFFFFF); }, At(kWindow),
         "runs past"},
        {"record size too small", [](Bytes& t, auto&) { Put32(t, kWindow, 3); }, At(kWindow), "too small"},
        {"missing end mark", [](Bytes& t, auto&) { t[kWindowEnd] = 0x00; }, At(kWindowEnd), "end mark"},
        {"wrong index", [](Bytes& t, auto&) { t[kTimer + 4] = 7; }, At(kTimer + 4), "index"},
        {"name without zero byte", [](Bytes& t, auto&) { t[kWindow + 13] = 'x'; }, At(kWindow + 13), "zero byte"},
        {"unknown kind", [](Bytes& t, auto&) { t[kWindow + 14] = 0x05; }, At(kWindow + 14), "unknown kind"},
        {"first record not the window", [](Bytes& t, auto&) { t[kWindow + 14] = 0x00; }, At(kWindow), "window"},
        {"opcode unknown for a timer", [](Bytes& t, auto&) { t[kTimer + 20] = 0x05; }, At(kTimer + 20), "unknown"},
        {"title without zero byte", [](Bytes& t, auto&) { t[kTitleZero] = 'x'; }, At(kTitleZero), "zero byte"},
        {"title length past the record", [](Bytes& t, auto&) { t[kTitleLength] = t[kTitleLength + 1] = 0xFF; },
         At(kTitleLength + 2), "needs 65535"},
        {"timer without interval", [](Bytes& t, auto&) { RemoveFromRecord(t, kTimer, kTimer + 15, 5); }, At(kTimer),
         "interval"},
        {"second Image32",
         [](Bytes& t, const Layout& l) { t[l.record.at("Image31") + 13] = '2'; }, InRecord("Image31", 0),
         "second Image32"},
        {"holder numbered 33", [](Bytes& t, const Layout& l) { t[l.record.at("Image31") + 13] = '3'; },
         InRecord("Image31", 0), "Image1 to Image32"},
        // Pictures.
        {"picture tag", [](Bytes& t, const Layout& l) { t[l.record.at("Image32") + kPictureTag] = 0x6D; },
         InRecord("Image32", kPictureTag), "picture tag"},
        {"M is not N - 8",
         [](Bytes& t, const Layout& l) {
             std::size_t m = l.record.at("Image32") + kPictureM;
             Put32(t, m, Get32(t, m) - 1);
         },
         InRecord("Image32", kPictureM), "less 8"},
        {"picture length past the record",
         [](Bytes& t, const Layout& l) {
             std::size_t n = l.record.at("Image32") + kPictureN;
             Put32(t, n, Get32(t, n) + 100);
         },
         InRecord("Image32", kPictureTag), "needs"},
        {"JPEG without FF D8", [](Bytes& t, const Layout& l) { t[l.record.at("Image32") + kJpeg + 1] = 0xD9; },
         InRecord("Image32", kJpeg), "FF D8"},
        {"JPEG without FF D9",
         [](Bytes& t, const Layout& l) { t[l.record.at("Image32") + kJpeg + l.jpeg32 - 1] = 0xD8; },
         InRecord("Image32", kJpeg + layout.jpeg32 - 2), "FF D9"},
        // Values no window can be built from.
        {"client width below 0", [](Bytes& t, auto&) { Put32(t, kClientWidth, 0xFFFFFFF1u); }, At(kClientWidth),
         "client width"},
        {"picture width 0", [](Bytes& t, auto&) { t[kPictureWidth] = t[kPictureWidth + 1] = 0; }, At(kPictureWidth),
         "picture width"},
        {"scale width infinite", [](Bytes& t, auto&) { Put32(t, kScaleWidth, 0x7F800000u); }, At(kScaleWidth),
         "scale width"},
        {"scale height 0", [](Bytes& t, auto&) { Put32(t, kScaleWidth + 4, 0); }, At(kScaleWidth + 4), "scale height"},
        {"timer interval 0", [](Bytes& t, auto&) { Put32(t, kInterval, 0); }, At(kInterval), "timer interval"},
        // Tree codes and the count.
        {"bad tree code", [](Bytes& t, auto&) { t[kTimerCode] = 0x05; }, At(kTimerCode), "tree code"},
        {"timer with children", [](Bytes& t, auto&) { t[kTimerCode] = 0x01; }, At(kTimerCode), "children"},
        {"01 after 02", [](Bytes& t, const Layout& l) { t[l.last - 1] = 0x01; }, At(layout.last - 1), "after 02"},
        {"04 with a level open", [](Bytes& t, const Layout& l) { t[l.last - 1] = 0x04; }, At(layout.last - 1),
         "still open"},
        {"count too small", [](Bytes& t, auto&) { t[kCount] = 33; }, InRecord("Image1", 0), "more records"},
        {"count too large", [](Bytes& t, auto&) { t[kCount] = 35; }, At(layout.last), "counts 35"},
        {"byte after the 04",
         [](Bytes& t, auto&) {
             t.push_back(0x04);
             SetLength(t, t.size() - 80);
         },
         At(layout.last + 1), "follow the end code"},
    };

    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes spoilt = good;
        c.spoil(spoilt, layout);
        // Read from an exact-size heap copy so that any read past the end is
        // a fault the sanitiser or the allocator can see.
        std::vector<std::uint8_t> exact(spoilt.begin(), spoilt.end());
        try {
            ReadWindowTable(exact);
            ADD_FAILURE() << "accepted";
        } catch (const DescriptionError& e) {
            EXPECT_EQ(e.offset(), c.offset(layout)) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// A description cut anywhere, with its lengths made to agree with the cut,
// is refused without reading past the bytes given.
TEST(MalformedDescription, EveryTruncationIsRefused)
{
    const Bytes& good = Good();
    const std::size_t length = good.size() - 80;
    for (std::size_t n = 0; n < length; n += (n < 1200 ? 1 : 13)) {
        Bytes cut = good;
        Truncate(cut, n);
        EXPECT_THROW(ReadWindowTable(cut), DescriptionError) << "cut after " << n << " bytes";
    }
}

// Random damage to the structure (header, the small records, the tree codes
// and the holders' fields) is either read or refused, never a crash.
TEST(MalformedDescription, RandomDamageIsReadOrRefused)
{
    const Bytes& good = Good();
    std::mt19937 random(1234);
    std::uniform_int_distribution<std::size_t> head(0, 1200), anywhere(0, good.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255), hits(1, 4);
    for (int round = 0; round < 3000; ++round) {
        Bytes t = good;
        for (int i = hits(random); i > 0; --i)
            t[(round % 2 ? head : anywhere)(random)] = static_cast<std::uint8_t>(byte(random));
        try {
            ReadWindowTable(t);
        } catch (const DescriptionError& e) {
            EXPECT_LE(e.offset(), t.size()) << e.what();
        }
    }
}

TEST(MalformedDescription, AbsentPropertiesAndAnyOrderAreAccepted)
{
    Bytes t = Good();
    const Layout l = LayoutOf(t);
    const auto pictureProps = l.record.at("Picture1") + 17;
    // Picture1's last property (0x32) moved to the front.
    std::rotate(t.begin() + pictureProps, t.begin() + pictureProps + 33, t.begin() + pictureProps + 35);
    // Image1 loses 0x18, 0x0C and 0x07 (all after its rectangle, which ends
    // 9 bytes after its JPEG).
    std::size_t image1 = l.record.at("Image1");
    std::size_t afterRect = image1 + 15 + 13 + (l.recordSize.at("Image1") - 34 - 6 - 6) + 9;
    RemoveFromRecord(t, image1, afterRect + 4, 4); // 0x0C, 0x18
    RemoveFromRecord(t, image1, afterRect, 2);     // 0x07

    WindowDescription d = ReadWindowTable(t);
    EXPECT_FLOAT_EQ(d.scaleWidth, 14.882728f);
    EXPECT_EQ(d.records[1].opcodes, (Bytes{0x32, 0x05, 0x12, 0x1A, 0x43}));
    EXPECT_EQ(d.records.back().opcodes, (Bytes{0x02, 0x03, 0x08}));
    EXPECT_EQ(d.holderJpeg[0].size(), test::MakeFramePictures()[0].size());
}

} // namespace
} // namespace gelmor
