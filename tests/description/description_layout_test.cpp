// Writes a description around small fixture pictures, reads it back, and
// checks the stored bytes and records against the layout the program's
// window is built from.

#include "description_writer.h"
#include "jpeg_fixture.h"
#include "window_description.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace gelmor {
namespace {

using Bytes = std::vector<std::uint8_t>;

// pictures is declared before table, so it is initialised first and WriteWindowTable receives the
// filled vector.
struct Written {
    std::vector<Bytes> pictures = test::MakeFramePictures();
    Bytes table = WriteWindowTable(pictures);
};

const Written& Fixture()
{
    // Built once, on first use, and shared by every test. It lives to program end, so holder spans
    // viewed in its bytes stay valid.
    static const Written written;
    return written;
}

std::uint32_t U32At(const Bytes& b, std::size_t at)
{
    // Little-endian: the byte at `at` is least significant, so 50 00 00 00 gives 80. The top byte
    // is cast first so the shift by 24 is done unsigned rather than on the promoted int.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::string ExpectedTitle()
{
    // The lengths add up as 11 + 48 + 7 + 77 + 9 + 16 + 8 + 11 = 187, the size asserted below and
    // the span memcmp checks at byte 191.
    return std::string(11, ' ') + "Gelmor full-crosshead design (lubricant control)" + std::string(7, ' ') +
           "Both piston skirts (press the SpaceBar key to unhide) are rid of thrust loads" + std::string(9, ' ') +
           "Use: . , / mouse" + std::string(8, ' ') + "ESC to Quit";
}

TEST(WindowDescription, RoundTripGivesTheWindowValues)
{
    const Written& w = Fixture();
    WindowDescription d = ReadWindowTable(w.table);

    EXPECT_EQ(d.formName, "Gelmor");
    // Stops the test if the literal's length changes, since the byte test below relies on the
    // title filling 187 bytes.
    ASSERT_EQ(ExpectedTitle().size(), 187u);
    EXPECT_EQ(d.caption, ExpectedTitle());
    // Comparing std::array values checks all four fields in one expectation. The client values are
    // int32, the picture values int16 and the scale values float.
    EXPECT_EQ((std::array{d.clientLeft, d.clientTop, d.clientWidth, d.clientHeight}),
              (std::array<std::int32_t, 4>{45, 435, 15030, 9645}));
    EXPECT_EQ((std::array{d.pictureLeft, d.pictureTop, d.pictureWidth, d.pictureHeight}),
              (std::array<std::int16_t, 4>{0, 0, 15030, 11520}));
    EXPECT_EQ((std::array{d.scaleLeft, d.scaleTop, d.scaleWidth, d.scaleHeight}),
              (std::array{0.0f, 0.0f, 14.882728f, 29.84375f}));
    EXPECT_EQ(d.timerInterval, 50);

    const std::uint8_t* first = w.table.data();
    const std::uint8_t* last = first + w.table.size();
    // Holders are numbered from 1, while holderJpeg and pictures are indexed from 0.
    for (int k = 1; k <= kHolderCount; ++k) {
        SCOPED_TRACE("Image" + std::to_string(k));
        auto jpeg = d.holderJpeg[k - 1];
        // The holder's picture is the k-th file, viewed in place, not copied.
        EXPECT_TRUE(std::equal(jpeg.begin(), jpeg.end(), w.pictures[k - 1].begin(), w.pictures[k - 1].end()));
        // Equal content alone would also pass for a copy. The pointer range shows the span lies
        // inside the table's own buffer.
        EXPECT_TRUE(jpeg.data() >= first && jpeg.data() + jpeg.size() <= last);
        // Every holder gets the same rectangle, whatever its picture's size.
        EXPECT_EQ(d.holderRect[k - 1], (std::array<std::int16_t, 4>{0, 0, 15000, 9600}));
    }
}

// Hex bytes; "??" matches any byte. A negative offset counts from the end.
struct ByteFact {
    // Signed, so a fact can be placed relative to the table's end.
    long offset;
    const char* bytes;
    const char* what;
};

TEST(WindowDescription, StoredBytesAreTheFormatsValues)
{
    const Bytes& t = Fixture().table;
    const ByteFact facts[] = {
        {0, "50 00 00 00", "entry size"},
        {4, "BD C2 80 84 60 04 1E 43 8F BF 0C 09 D1 C3 60 6F", "entry class id"},
        {20, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "entry zeros"},
        {40, "10 11 00 00", "entry value at 40"},
        {44, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00", "entry zeros"},
        {68, "00 00 00 00", "entry zero"},
        {72, "50 00 00 00", "description offset from the entry's first byte"},
        {76, "4C 00 00 00", "entry value at 76"},
        {80, "FF CC 31 00 22", "marker, block length 49, count 34"},
        {85, "BD C2 80 84 60 04 1E 43 8F BF 0C 09 D1 C3 60 6F", "window class id"},
        {101, "8B 37 D9 DD FD 21 CB 42 A7 64 A8 DF 4D 76 FE 5C", "window interface id"},
        {117, "3A 4F AD 33 99 66 CF 11 B7 0C 00 AA 00 60 D3 93", "form kind class id"},
        {133, "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
              "00 00 00 00",
         "header zeros"},
        {173, "FD 00 00 00 00 06 00 47 65 6C 6D 6F 72 00 0D 01 BB 00 20", "window record up to the title"},
        {378, "00 19 03 00 43 00 22 01 23 FF FF FF FF 24 05 00 46 6F 72 6D 31 00 26 00 27 00 28 00 "
              "35 2D 00 00 00 B3 01 00 00 B6 3A 00 00 AD 25 00 00 46 02 FF 01",
         "window record after the title, 0x43 after 0x19, tree code 01"},
        {427, "35 00 00 00 01 08 00 50 69 63 74 75 72 65 31 00 00 05 00 00 00 00 B6 3A 00 2D 12 00 00 "
              "1A 00 00 00 00 00 00 00 00 00 00 A7 1F 6E 41 00 C0 EE 41 43 00 32 01 FF 01",
         "Picture1 record, scale bytes, 0x43 after 0x1A, tree code 01"},
        {481, "1F 00 00 00 02 06 00 54 69 6D 65 72 31 00 0B 03 32 00 00 00 07 68 01 00 00 08 58 02 00 00 FF 03",
         "Timer1 record with 4-byte 0x03, 0x07, 0x08, tree code 03"},
        {513, "?? ?? ?? ?? 03 07 00 49 6D 61 67 65 33 32 00 18 02 ?? ?? ?? ?? 6C 74 00 00 ?? ?? ?? ?? FF D8",
         "first holder record is Image32, index 3, picture tag"},
        {-23, "FF D9 03 00 00 00 00 98 3A 80 25 07 00 08 00 0C 01 18 01 FF 02 02 04",
         "last record Image1: rectangle, 0x07, 0x08, 0x0C, 0x18, then 02 02 04"},
    };
    for (const ByteFact& fact : facts) {
        SCOPED_TRACE(fact.what);
        // For -23, at is size - 23, so that fact's 23 tokens end exactly on the table's last byte.
        std::size_t at = fact.offset >= 0 ? static_cast<std::size_t>(fact.offset) : t.size() + fact.offset;
        std::istringstream hex(fact.bytes);
        std::string token;
        // ASSERT_LT ends the test before a token past the end would index outside the table.
        for (std::size_t i = at; hex >> token; ++i) {
            ASSERT_LT(i, t.size());
            if (token != "??") {
                EXPECT_EQ(t[i], std::stoul(token, nullptr, 16)) << "at byte " << i;
            }
        }
    }

    const std::string title = ExpectedTitle();
    // The title's 187 bytes start at 191, so its terminating zero falls at 378.
    EXPECT_EQ(0, std::memcmp(t.data() + 191, title.data(), title.size())) << "title bytes";
    // The entry's field at 64 must count every byte after the 80-byte entry.
    std::uint32_t length = U32At(t, 64);
    EXPECT_EQ(length, t.size() - 80) << "description length";
    // The header's field at description offset 89 counts the bytes from that offset to the end.
    EXPECT_EQ(U32At(t, 80 + 89), length - 89) << "length from offset 89 to the end";
}

struct RecordRow {
    std::string name;
    std::uint8_t kind;
    Bytes opcodes;
    Bytes treeCodes;
    std::uint32_t size; // 0: computed for a holder
};

TEST(WindowDescription, RecordsStandInTheirOrderWithTheirSizes)
{
    const Written& w = Fixture();
    WindowDescription d = ReadWindowTable(w.table);

    std::vector<RecordRow> rows = {
        {"Gelmor", 0x0D, {0x01, 0x19, 0x43, 0x22, 0x23, 0x24, 0x26, 0x27, 0x28, 0x35, 0x46}, {0x01}, 253},
        {"Picture1", 0x00, {0x05, 0x12, 0x1A, 0x43, 0x32}, {0x01}, 53},
        {"Timer1", 0x0B, {0x03, 0x07, 0x08}, {0x03}, 31},
    };
    // The order the records must appear in: descending from 32, except that 13 comes after 12 and
    // 11.
    const int holderOrder[] = {32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17,
                               16, 15, 14, 12, 11, 13, 10, 9,  8,  7,  6,  5,  4,  3,  2,  1};
    for (int k : holderOrder) {
        // Image1 and Image2 carry six opcodes, Image3 to Image10 five, and the rest three.
        Bytes ops = k <= 2 ? Bytes{0x02, 0x03, 0x07, 0x08, 0x0C, 0x18}
                  : k <= 10 ? Bytes{0x02, 0x03, 0x07, 0x08, 0x0C}
                            : Bytes{0x02, 0x03, 0x08};
        std::string name = "Image" + std::to_string(k);
        std::size_t extra = 2 * (ops.size() - 3); // 0x07, 0x0C, 0x18 take 2 bytes each
        // For example, Image32 (a 7-character name, no extras) is 41 bytes plus its picture.
        // Image1 (6 characters, extra 6) is 46 bytes plus its picture.
        auto size = static_cast<std::uint32_t>(34 + name.size() + w.pictures[k - 1].size() + extra);
        // Image1 is the last record, and its three tree codes end the table. Every other holder
        // has the single code 03.
        rows.push_back({name, 0x18, ops, k == 1 ? Bytes{0x02, 0x02, 0x04} : Bytes{0x03}, size});
    }

    ASSERT_EQ(d.records.size(), rows.size());
    // The first record starts after the 80-byte entry and the 93-byte header, at 173. Each later
    // record starts after the previous record's bytes and its tree codes.
    std::size_t at = 80 + 93, codes = 0, recordBytes = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ControlRecord& r = d.records[i];
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(r.name, rows[i].name);
        EXPECT_EQ(r.index, i);
        EXPECT_EQ(r.kind, rows[i].kind);
        EXPECT_EQ(r.opcodes, rows[i].opcodes);
        EXPECT_EQ(r.treeCodes, rows[i].treeCodes);
        EXPECT_EQ(r.size, rows[i].size);
        EXPECT_EQ(r.offset, at);
        // Traced: 173 + 253 + 1 = 427 for Picture1, + 53 + 1 = 481 for Timer1, and + 31 + 1 = 513
        // for Image32, the offsets the byte facts use.
        at += r.size + r.treeCodes.size();
        codes += r.treeCodes.size();
        recordBytes += r.size;
    }
    // 37 = one code each for the first three records, 31 for Image32 to Image2, and 3 for Image1.
    EXPECT_EQ(codes, 37u);
    EXPECT_EQ(at, w.table.size()) << "the last tree code is the table's last byte";
    // The description consists of the 93-byte header, then every record, then every tree code.
    EXPECT_EQ(93 + recordBytes + codes, w.table.size() - 80);
}

TEST(WindowDescription, WriterRefusesWhatItCannotStore)
{
    std::vector<Bytes> pictures = test::MakeFramePictures();
    // picture is the 1-based number the error must name, or 0 when the fault is the picture count.
    struct Case {
        const char* what;
        void (*spoil)(std::vector<Bytes>&);
        int picture;
    } cases[] = {
        {"31 pictures", [](std::vector<Bytes>& p) { p.pop_back(); }, 0},
        {"no SOI", [](std::vector<Bytes>& p) { p[6][1] = 0xD9; }, 7},
        {"no EOI", [](std::vector<Bytes>& p) { p[11].pop_back(); }, 12},
        {"empty file", [](std::vector<Bytes>& p) { p[0].clear(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case spoils its own copy, so every case starts from the intact 32 pictures.
        std::vector<Bytes> spoilt = pictures;
        c.spoil(spoilt);
        try {
            WriteWindowTable(spoilt);
            ADD_FAILURE() << "accepted";
        } catch (const DescriptionInputError& e) {
            // Streaming e.what() shows the writer's message when the number differs.
            EXPECT_EQ(e.picture(), c.picture) << e.what();
        }
    }
}

} // namespace
} // namespace gelmor
