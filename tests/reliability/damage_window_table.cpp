// damage_window_table <kind> <window table in> <window table out>
//
// Writes a copy of a valid window table with one deliberate fault, for test
// builds of the program that must fail in a known way:
//   header   the description's marker FF CC becomes FF CD: the reader refuses it
//   picture  Image1's JPEG claims 1 line instead of 640: decoding refuses it
//   scale    Picture1's scale width becomes 3e38, a finite number the reader
//            accepts; the first pointer move over the picture then gives an
//            X so large that the tick interval overflows, which raises the
//            floating-point run-time error

#include "description_format.h"
#include "window_description.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "damage_window_table: %s\n", what.c_str());
    std::exit(1);
}

std::size_t Find(const Bytes& table, std::span<const std::uint8_t> pattern, std::size_t from = 0)
{
    const auto at = std::search(table.begin() + static_cast<std::ptrdiff_t>(from), table.end(), pattern.begin(),
                                pattern.end());
    if (at == table.end())
        Fail("pattern not found");
    return static_cast<std::size_t>(at - table.begin());
}

void Damage(const std::string& kind, Bytes& table)
{
    const gelmor::WindowDescription d = gelmor::ReadWindowTable(table);
    if (kind == "header") {
        const std::size_t marker = Find(table, gelmor::format::kMarker);
        table[marker + 1] = 0xCD;
    } else if (kind == "picture") {
        const std::size_t jpeg = static_cast<std::size_t>(d.holderJpeg[0].data() - table.data());
        const std::uint8_t sof0[] = {0xFF, 0xC0};
        const std::size_t sof = Find(table, sof0, jpeg);
        // FF C0, length (2), precision (1), then the number of lines (2, big-endian).
        table[sof + 5] = 0x00;
        table[sof + 6] = 0x01;
    } else if (kind == "scale") {
        const std::size_t scale = Find(table, gelmor::format::kScaleBytes);
        // 3e38 as a little-endian float.
        const std::uint8_t huge[] = {0xE6, 0xB1, 0x61, 0x7F};
        std::copy(std::begin(huge), std::end(huge), table.begin() + static_cast<std::ptrdiff_t>(scale + 8));
    } else {
        Fail("unknown damage " + kind);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        Fail("usage: damage_window_table header|picture|scale <in> <out>");
    std::ifstream in(argv[2], std::ios::binary);
    Bytes table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (table.empty())
        Fail(std::string("cannot read ") + argv[2]);
    try {
        Damage(argv[1], table);
    } catch (const std::exception& error) {
        Fail(error.what());
    }
    std::ofstream out(argv[3], std::ios::binary);
    out.write(reinterpret_cast<const char*>(table.data()), static_cast<std::streamsize>(table.size()));
    if (!out)
        Fail(std::string("cannot write ") + argv[3]);
    return 0;
}
