// Fuzz target for the window-table reader: any byte string is either read
// into a description whose pictures lie inside the input, or refused with a
// DescriptionError. Anything else (another exception, a read outside the
// input, undefined behaviour) is a fault.

#include "window_description.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

bool Inside(std::span<const std::uint8_t> part, std::span<const std::uint8_t> whole)
{
    const auto* begin = whole.data();
    const auto* end = whole.data() + whole.size();
    return part.data() >= begin && part.data() + part.size() <= end;
}

// What the windowing layer relies on once a table has been accepted.
void CheckAccepted(const gelmor::WindowDescription& d, std::span<const std::uint8_t> input)
{
    for (const auto& jpeg : d.holderJpeg) {
        if (jpeg.size() < 4 || !Inside(jpeg, input))
            std::abort();
        if (jpeg[0] != 0xFF || jpeg[1] != 0xD8 || jpeg[jpeg.size() - 2] != 0xFF || jpeg[jpeg.size() - 1] != 0xD9)
            std::abort();
    }
    if (d.records.empty() || d.records.front().index != 0)
        std::abort();
}

void ReadOrRefuse(std::span<const std::uint8_t> input)
{
    try {
        CheckAccepted(gelmor::ReadWindowTable(input), input);
    } catch (const gelmor::DescriptionError&) {
        // Refused with a reason: the expected outcome for damaged input.
    }
}

void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The input with its two length fields (the entry's description length and
// the header's remaining length) made to agree with its size. Random changes
// to records and tree codes nearly always change the size too; without this
// they would stop at the length checks and never reach the tree reader.
std::vector<std::uint8_t> WithConsistentLengths(std::span<const std::uint8_t> input)
{
    constexpr std::size_t kEntry = 80, kHeader = 93, kLengthAt = 64, kStartAt = 72, kRemainingAt = 89;
    if (input.size() < kEntry)
        return {};
    std::uint32_t start = 0;
    for (int i = 3; i >= 0; --i)
        start = (start << 8) | input[kStartAt + static_cast<std::size_t>(i)];
    if (start < kEntry || start > input.size() || input.size() - start < kHeader)
        return {};
    std::vector<std::uint8_t> fixed(input.begin(), input.end());
    const auto length = static_cast<std::uint32_t>(input.size() - start);
    PutU32(fixed, kLengthAt, length);
    PutU32(fixed, start + kRemainingAt, length - kRemainingAt);
    return fixed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> input(data, size);
    ReadOrRefuse(input);
    const std::vector<std::uint8_t> fixed = WithConsistentLengths(input);
    if (!fixed.empty())
        ReadOrRefuse(fixed);
    return 0;
}
