/*
 * Checks that the program's version record and icon agree in three places: the record
 * AppVersionRecord returns, the bytes of the built program file, and the Windows resource script.
 * The first test pins every field of the record. The second finds the record in the program file
 * by its opening bytes and compares it byte for byte, then looks for the committed icon file's
 * bytes. The third pulls the VALUE pairs out of the script with a regex and compares them with the
 * record's strings and fixed lines.
 */
#include "app_identity.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <regex>
#include <string>

namespace gelmor {
namespace {

TEST(VersionRecord, HoldsTheProgramsVersionLanguageAndNames)
{
    const VersionRecord& r = AppVersionRecord();
    EXPECT_EQ(r.fixed.signature, kVersionSignature);
    EXPECT_EQ(r.fixed.structVersion, 0x00010000u);
    // 1.0.0.0: major.minor in the high word, build.revision in the low one.
    EXPECT_EQ(r.fixed.fileVersionHigh, 0x00010000u);
    EXPECT_EQ(r.fixed.fileVersionLow, 0u);
    EXPECT_EQ(r.fixed.productVersionHigh, 0x00010000u);
    EXPECT_EQ(r.fixed.productVersionLow, 0u);
    EXPECT_EQ(r.fixed.fileType, kFileTypeApplication);
    EXPECT_EQ(r.language, 0x0409);
    EXPECT_EQ(r.codePage, 1200);
    EXPECT_STREQ(r.fileVersion, "1.00");
    EXPECT_STREQ(r.productVersion, "1.00");
    EXPECT_STREQ(r.productName, "Gelmor");
    EXPECT_STREQ(r.fileDescription, "Gelmor");
    EXPECT_STREQ(r.internalName, "gelmor");
    EXPECT_STREQ(r.originalFilename, "gelmor");
}

// Finds every place where `needle` stands in `haystack`.
std::vector<std::size_t> FindAll(const std::vector<std::uint8_t>& haystack, const void* needle, std::size_t size)
{
    std::vector<std::size_t> found;
    const auto* first = static_cast<const std::uint8_t*>(needle);
    auto at = haystack.begin();
    while ((at = std::search(at, haystack.end(), first, first + size)) != haystack.end()) {
        found.push_back(static_cast<std::size_t>(at - haystack.begin()));
        // Searching again one byte past the last match, rather than size bytes past it, lets
        // overlapping matches count: "aa" in "aaa" gives offsets 0 and 1.
        ++at;
    }
    return found;
}

// The installed program, not only this test, carries the record and the icon:
// they are read back from the program file's own bytes.
TEST(VersionRecord, ProgramFileCarriesTheRecordAndTheIcon)
{
    const std::vector<std::uint8_t> program = ReadWholeFile(GELMOR_PROGRAM_FILE);

    // The search key is these two words as they lie in memory; the memcmp below only passes if the
    // record really begins with them.
    const std::uint32_t signature[2] = {kVersionSignature, 0x00010000};
    const std::vector<std::size_t> records = FindAll(program, signature, sizeof signature);
    // A second hit would leave it unclear which copy is the record.
    ASSERT_EQ(records.size(), 1u) << "the program file should hold exactly one version record";
    // Keeps the memcpy inside the buffer when a match lies closer to the end than one record's
    // size.
    ASSERT_LE(records[0] + sizeof(VersionRecord), program.size());
    VersionRecord carried;
    std::memcpy(&carried, program.data() + records[0], sizeof carried);
    EXPECT_EQ(std::memcmp(&carried, &AppVersionRecord(), sizeof carried), 0);

    const std::vector<std::uint8_t> icon = ReadWholeFile(GELMOR_COMMITTED_ICON);
    // The committed icon's bytes must occur exactly once in the program, and EmbeddedIconFile must
    // return the same bytes.
    EXPECT_EQ(FindAll(program, icon.data(), icon.size()).size(), 1u);
    EXPECT_TRUE(std::ranges::equal(EmbeddedIconFile(), icon));
}

// The Windows resource script keeps its own copy of the record; a release that
// bumps one and not the other would ship two different versions.
TEST(VersionRecord, ResourceScriptStatesTheSameRecord)
{
    const std::vector<std::uint8_t> bytes = ReadWholeFile(GELMOR_RESOURCE_SCRIPT);
    const std::string script(bytes.begin(), bytes.end());

    std::map<std::string, std::string> values;
    // Captures the name and text of each VALUE "Name", "Text" line. A repeated name keeps its last
    // text, and a name the script lacks reads back below as an empty string through operator[].
    const std::regex value(R"rx(VALUE\s+"(\w+)",\s*"([^"]*)")rx");
    for (auto it = std::sregex_iterator(script.begin(), script.end(), value); it != std::sregex_iterator(); ++it)
        values[(*it)[1]] = (*it)[2];

    const VersionRecord& r = AppVersionRecord();
    EXPECT_EQ(values["FileVersion"], r.fileVersion);
    EXPECT_EQ(values["ProductVersion"], r.productVersion);
    EXPECT_EQ(values["ProductName"], r.productName);
    EXPECT_EQ(values["FileDescription"], r.fileDescription);
    EXPECT_EQ(values["InternalName"], r.internalName);
    // The script's name carries the extension and the record's does not: "gelmor" against
    // "gelmor.exe".
    EXPECT_EQ(values["OriginalFilename"], std::string(r.originalFilename) + ".exe");

    // These strings match exact spacing, so realigning the script's columns fails the checks even
    // with unchanged values.
    EXPECT_NE(script.find("FILEVERSION     1,0,0,0"), std::string::npos);
    EXPECT_NE(script.find("PRODUCTVERSION  1,0,0,0"), std::string::npos);
    EXPECT_NE(script.find("FILETYPE        VFT_APP"), std::string::npos);
    // The block name joins 0409 and 04B0, which is 1200 written in hex.
    EXPECT_NE(script.find(R"(BLOCK "040904B0")"), std::string::npos);  // 0x0409, code page 1200
    EXPECT_NE(script.find(R"(VALUE "Translation", 0x0409, 1200)"), std::string::npos);
    EXPECT_NE(script.find(R"(1 ICON "../assets/icons/gelmor.ico")"), std::string::npos);
}

} // namespace
} // namespace gelmor
