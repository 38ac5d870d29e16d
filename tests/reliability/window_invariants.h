#pragma once

// The window's state invariants, checked from outside after every handler:
// the frame phase stays in its set, at most one run flag is set, the run state
// holds one of its six values, the frame set and the pointer-step mode are
// 0 or 1, and after a tick Picture1 shows the table's slot 16 x hl + l.

#include "gelmor.h"
#include "frame_table_view.h"

#include <string>

namespace gelmor::testing {

// Empty when every field is in range; otherwise what is wrong.
inline std::string FieldViolation(const Gelmor& w)
{
    auto field = [](const char* name, int value) { return std::string(name) + " = " + std::to_string(value); };
    if (w.l < 0 || w.l > 15)
        return field("l", w.l);
    if (w.m != 0 && w.m != 1)
        return field("m", w.m);
    if (w.mm != 0 && w.mm != 1)
        return field("mm", w.mm);
    if (w.m == 1 && w.mm == 1)
        return "m and mm are both 1";
    if (w.n < -2 || w.n > 3)
        return field("n", w.n);
    if (w.n == 0 && (w.m != 0 || w.mm != 0))
        return "n = 0 with a run flag set";
    if (w.hl != 0 && w.hl != 1)
        return field("hl", w.hl);
    if (w.nm != 0 && w.nm != 1)
        return field("nm", w.nm);
    for (std::int32_t slot = 32; slot < 36; ++slot)
        if (FrameTableView::slot(w, slot))
            return "slot " + std::to_string(slot) + " holds a picture";
    return {};
}

// The slot a tick must have shown, read from the table.
inline const PictureRef& SlotToShow(const Gelmor& w)
{
    return FrameTableView::slot(w, 16 * w.hl + w.l);
}

} // namespace gelmor::testing
