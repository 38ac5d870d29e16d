// write_description <frames dir> <out file>
//
// Writes the window table (entry + description) that the program embeds,
// around the JPEG files of <frames dir>: the files named *.jpg or *.jpeg,
// sorted by name, the first going to Image1.

#include "description_writer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct ToolError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

bool IsJpegName(const fs::path& p)
{
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".jpg" || ext == ".jpeg";
}

std::vector<fs::path> FrameFiles(const fs::path& dir)
{
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec)
        throw ToolError("cannot list " + dir.string() + ": " + ec.message());
    std::vector<fs::path> files;
    for (const auto& entry : it)
        if (entry.is_regular_file() && IsJpegName(entry.path()))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename().string() < b.filename().string(); });
    return files;
}

std::vector<std::uint8_t> ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ToolError("cannot open " + path.string());
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw ToolError("cannot read " + path.string());
    return bytes;
}

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    // Write beside the target and rename, so a failed run never leaves a
    // half-written table for the build to embed.
    fs::path tmp = path;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out.flush())
            throw ToolError("cannot write " + tmp.string());
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        fs::remove(tmp, ec);
        throw ToolError("cannot write " + path.string());
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: write_description <frames dir> <out file>\n";
        return 2;
    }
    try {
        std::vector<fs::path> files = FrameFiles(argv[1]);
        if (files.size() != 32)
            throw ToolError(std::string(argv[1]) + " holds " + std::to_string(files.size()) +
                            " JPEG files; the window needs exactly 32");
        std::vector<std::vector<std::uint8_t>> jpegs;
        for (const auto& f : files)
            jpegs.push_back(ReadFile(f));
        std::vector<std::uint8_t> table;
        try {
            table = gelmor::WriteWindowTable(jpegs);
        } catch (const gelmor::DescriptionInputError& e) {
            if (e.picture() == 0)
                throw;
            // Name the file, not just the holder number.
            throw ToolError(files[e.picture() - 1].string() + ": " + e.what());
        }
        WriteFile(argv[2], table);
    } catch (const std::exception& e) {
        std::cerr << "write_description: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
