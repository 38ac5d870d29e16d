/*
 * Gives the window table as a view over the bytes between two externally linked symbols, copying
 * nothing.
 */
#include "window_description.h"

extern "C" const std::uint8_t gelmor_window_table_begin[];
extern "C" const std::uint8_t gelmor_window_table_end[];

namespace gelmor {

std::span<const std::uint8_t> EmbeddedWindowTable()
{
    return {gelmor_window_table_begin, gelmor_window_table_end};
}

} // namespace gelmor
