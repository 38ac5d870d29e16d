// Fuzz target for the window-table reader: any byte string is either read
// into a description whose pictures lie inside the input, or refused with a
// DescriptionError. Anything else (another exception, a read outside the
// input, undefined behaviour) is a fault.

#include "window_description.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> input(data, size);
    try {
        CheckAccepted(gelmor::ReadWindowTable(input), input);
    } catch (const gelmor::DescriptionError&) {
        // Refused with a reason: the expected outcome for damaged input.
    }
    return 0;
}
