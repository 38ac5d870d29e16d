// Placeholder: the reader is written in its own change.
#include "window_description.h"
namespace gelmor {
DescriptionError::DescriptionError(std::size_t offset, const std::string& what) : std::runtime_error(what), offset_(offset) {}
WindowDescription ReadWindowTable(std::span<const std::uint8_t>) { throw DescriptionError(0, "not written yet"); }
}
