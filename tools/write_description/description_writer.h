#pragma once

// Lays out the window table (entry + description) of this program's window
// around the 32 frame pictures. Used by the build-time tool and by tests.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace gelmor {

// Inputs the writer cannot store: wrong number of pictures, a picture that
// is not a JPEG file, or sizes beyond the format's 32-bit fields.
class DescriptionInputError : public std::runtime_error {
public:
    explicit DescriptionInputError(const std::string& what, int picture = 0)
        : std::runtime_error(what), picture_(picture) {}
    // The holder number of the picture at fault, or 0.
    int picture() const { return picture_; }

private:
    int picture_;
};

// `jpegs[k - 1]` is the complete JPEG file carried by holder `Image`k.
// Returns the 80-byte entry immediately followed by the description.
std::vector<std::uint8_t> WriteWindowTable(std::span<const std::vector<std::uint8_t>> jpegs);

} // namespace gelmor
