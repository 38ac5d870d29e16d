#pragma once

#include <cstdint>
#include <memory>

namespace gelmor {

// A decoded frame: 32-bit pixels, 0xFFRRGGBB in native byte order (the layout
// Qt paints without conversion), rows packed with no padding. The pixels may
// be a block of their own or a part of a larger block that they keep alive.
struct Picture {
    int width = 0;
    int height = 0;
    std::shared_ptr<std::uint32_t[]> pixels;

    // Where the pixels lie in a memory file that another process (the
    // display server) can map: its descriptor, open as long as the pixels
    // live, and their offset in it. -1 for pixels in private memory.
    int sharedFile = -1;
    std::size_t sharedOffset = 0;

    std::size_t byteCount() const
    {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
    }
};

// Whether `known` still stands for the object `current` owns. A weak
// reference keeps its owner's control block alive, so no later object can
// take over its identity, as an address or a descriptor number could.
template <typename Known, typename Current>
bool SameOwner(const std::weak_ptr<Known>& known, const std::shared_ptr<Current>& current)
{
    return !known.owner_before(current) && !current.owner_before(known);
}

// A reference to a decoded picture. Copying it shares the picture; an empty
// reference stands for "no picture" and shows nothing.
using PictureRef = std::shared_ptr<const Picture>;

} // namespace gelmor
