// Placeholder: the handlers are written in their own change.
#include "gelmor.h"
namespace gelmor {
const PictureRef& FrameTable::at(std::int32_t slot) const { return slots_.at(static_cast<std::size_t>(slot)); }
PictureRef& FrameTable::at(std::int32_t slot) { return slots_.at(static_cast<std::size_t>(slot)); }
void Gelmor::Form_Activate() {}
void Gelmor::Picture1_Click() {}
void Gelmor::Picture1_DblClick() {}
void Gelmor::Picture1_KeyPress(const std::int16_t&) {}
void Gelmor::Picture1_MouseMove(const std::int16_t&, const std::int16_t&, const float&, const float&) {}
void Gelmor::Timer1_Timer() {}
}
