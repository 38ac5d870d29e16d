#pragma once

// What the window is built from: the stored window description, read into
// the values the windowing layer needs. The byte format is documented in
// description_format.h.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace gelmor {

// One control record as it stands in the description, in stored order.
struct ControlRecord {
    std::size_t offset = 0;          // of its size field, from the entry's first byte
    std::uint32_t size = 0;          // through its end mark
    std::uint8_t index = 0;
    std::string name;
    std::uint8_t kind = 0;
    std::vector<std::uint8_t> opcodes;   // properties in stored order
    std::vector<std::uint8_t> treeCodes; // the codes that follow the record
};

constexpr int kHolderCount = 32;
constexpr int kTwipsPerPixel = 15;

struct WindowDescription {
    std::string formName;       // "Gelmor"
    std::string caption;        // the 187-character title

    // Client area, in twips: left, top, width, height.
    std::int32_t clientLeft = 0, clientTop = 0, clientWidth = 0, clientHeight = 0;

    // Picture1: its rectangle in the client area (twips) and its own scale.
    std::int16_t pictureLeft = 0, pictureTop = 0, pictureWidth = 0, pictureHeight = 0;
    float scaleLeft = 0, scaleTop = 0, scaleWidth = 0, scaleHeight = 0;

    // Timer1's stored interval in milliseconds.
    std::int32_t timerInterval = 0;

    // Each holder's JPEG file, by holder number (element k - 1 is `Image`k),
    // as a view into the description's own bytes: nothing is copied.
    std::array<std::span<const std::uint8_t>, kHolderCount> holderJpeg{};

    // Each holder's rectangle inside Picture1, in twips, by holder number.
    std::array<std::array<std::int16_t, 4>, kHolderCount> holderRect{};

    // Every record, the window's first.
    std::vector<ControlRecord> records;
};

// A description that breaks the format. `offset` is the byte offset (from the
// first byte of the window-table entry) where the fault was found.
class DescriptionError : public std::runtime_error {
public:
    DescriptionError(std::size_t offset, const std::string& what);
    std::size_t offset() const { return offset_; }

private:
    std::size_t offset_;
};

// Reads a window table (one 80-byte entry) whose entry locates the
// description inside `table`. Throws DescriptionError on any fault; never
// reads outside `table`.
WindowDescription ReadWindowTable(std::span<const std::uint8_t> table);

// The window table built into the executable.
std::span<const std::uint8_t> EmbeddedWindowTable();

} // namespace gelmor
