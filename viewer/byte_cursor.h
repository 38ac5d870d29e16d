#pragma once

// The one way the description reader touches bytes: a cursor over a bounded
// span that checks every length against what is left before it reads, and
// names the byte offset of any fault. Offsets are counted from `base`, so a
// cursor over a slice still reports positions in the whole window table.

#include "window_description.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace gelmor {

class ByteCursor {
public:
    ByteCursor(std::span<const std::uint8_t> bytes, std::size_t base)
        : bytes_(bytes), base_(base) {}

    // Offset of the next byte, counted from the window table's first byte.
    std::size_t offset() const { return base_ + pos_; }
    std::size_t remaining() const { return bytes_.size() - pos_; }
    bool atEnd() const { return pos_ == bytes_.size(); }

    [[noreturn]] void fail(const std::string& what) const { throw DescriptionError(offset(), what); }

    // The next n bytes, as a view into the input.
    std::span<const std::uint8_t> take(std::size_t n, std::string_view what)
    {
        if (n > remaining())
            fail(std::string(what) + " needs " + std::to_string(n) + " bytes but only " +
                 std::to_string(remaining()) + " are left");
        auto out = bytes_.subspan(pos_, n);
        pos_ += n;
        return out;
    }

    // A cursor over the next n bytes, which this cursor then steps over.
    ByteCursor slice(std::size_t n, std::string_view what)
    {
        std::size_t at = offset();
        return ByteCursor(take(n, what), at);
    }

    std::uint8_t u8(std::string_view what) { return take(1, what)[0]; }
    std::uint16_t u16(std::string_view what) { return static_cast<std::uint16_t>(le(take(2, what))); }
    std::uint32_t u32(std::string_view what) { return static_cast<std::uint32_t>(le(take(4, what))); }
    std::int16_t i16(std::string_view what) { return static_cast<std::int16_t>(u16(what)); }
    std::int32_t i32(std::string_view what) { return static_cast<std::int32_t>(u32(what)); }
    float f32(std::string_view what) { return std::bit_cast<float>(u32(what)); }

    // Reads bytes that must equal `expected`; a mismatch is reported at the
    // first byte of the field.
    void expect(std::span<const std::uint8_t> expected, std::string_view what)
    {
        std::size_t at = offset();
        auto got = take(expected.size(), what);
        if (!std::equal(got.begin(), got.end(), expected.begin()))
            throw DescriptionError(at, "wrong " + std::string(what));
    }

private:
    static std::uint64_t le(std::span<const std::uint8_t> b)
    {
        std::uint64_t v = 0;
        for (std::size_t i = b.size(); i-- > 0;)
            v = (v << 8) | b[i];
        return v;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t base_;
    std::size_t pos_ = 0;
};

} // namespace gelmor
