// The build-time tool: it takes the JPEG files of a folder in name order and
// refuses, with a message naming the problem, anything it cannot store.

#include "description_writer.h"
#include "jpeg_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace gelmor {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct ToolRun {
    int status;
    std::string output;
};

// Runs the tool with each path in single quotes so a path with spaces stays one argument; 2>&1
// folds stderr into the captured output, where refusal messages appear.
ToolRun RunTool(const fs::path& frames, const fs::path& out)
{
    std::string command = std::string("'") + WRITE_DESCRIPTION_TOOL + "' '" + frames.string() + "' '" +
                          out.string() + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    char buf[256];
    // Reads until fread returns 0, which is the end of the tool's output.
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe))
        output.append(buf, n);
    int status = pclose(pipe);
    // A tool killed by a signal did not exit normally and reports -1, which still fails a status
    // check of 0.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

void WriteFile(const fs::path& path, const Bytes& bytes)
{
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // tool reads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

Bytes ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this a variable, not a function declaration.
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class WriteDescriptionTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and test name keep parallel runs and separate tests out of each other's
        // folders.
        dir_ = fs::temp_directory_path() /
               ("gelmor_write_description_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything a crashed earlier run left behind.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "frames");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // frame01.jpg .. frame32.jpg, written in reverse so that directory order
    // is no help.
    void WriteFrames(const std::vector<Bytes>& pictures)
    {
        // Counts down from size-1 to 0 without unsigned wrap-around; an empty vector writes
        // nothing.
        for (std::size_t i = pictures.size(); i-- > 0;) {
            char name[32];
            // Zero-padding makes name order match number order: frame 7 becomes frame07.jpg, which
            // sorts before frame10.jpg.
            std::snprintf(name, sizeof name, "frame%02zu.jpg", i + 1);
            WriteFile(dir_ / "frames" / name, pictures[i]);
        }
    }

    fs::path dir_;
};

TEST_F(WriteDescriptionTool, WritesTheTableOfTheFramesInNameOrder)
{
    std::vector<Bytes> pictures = test::MakeFramePictures();
    WriteFrames(pictures);
    WriteFile(dir_ / "frames" / "notes.txt", {'h', 'i'}); // not a picture: ignored

    ToolRun run = RunTool(dir_ / "frames", dir_ / "table.bin");
    ASSERT_EQ(run.status, 0) << run.output;
    // The tool's file must match, byte for byte, the table the library writes for the same
    // pictures in order.
    EXPECT_EQ(ReadFile(dir_ / "table.bin"), WriteWindowTable(pictures));
}

TEST_F(WriteDescriptionTool, RefusesFramesItCannotStore)
{
    struct Case {
        const char* what;
        int pictures;         // how many fixture frames to write
        int spoilt;           // 1-based frame to corrupt, or 0
        const char* message;  // expected in the tool's output
    } cases[] = {
        {"no frames", 0, 0, "holds 0 JPEG files"},
        {"31 frames", 31, 0, "holds 31 JPEG files"},
        {"a frame that is not a JPEG", 32, 7, "frame07.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty folder, so files from the previous case cannot count.
        fs::remove_all(dir_ / "frames");
        fs::create_directories(dir_ / "frames");
        std::vector<Bytes> pictures = test::MakeFramePictures();
        // Keeps only the first c.pictures fixture frames; 0 leaves the folder empty.
        pictures.resize(c.pictures);
        if (c.spoilt)
            pictures[c.spoilt - 1] = {'n', 'o', 't', ' ', 'j', 'p', 'e', 'g'};
        WriteFrames(pictures);

        ToolRun run = RunTool(dir_ / "frames", dir_ / "table.bin");
        EXPECT_NE(run.status, 0);
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(dir_ / "table.bin")) << "no table is left behind";
    }
}

} // namespace
} // namespace gelmor
