#pragma once

#include "gelmor.h"

namespace gelmor {

// Read-only view of the window's private picture table, for tests.
class FrameTableView {
public:
    static const PictureRef& slot(const Gelmor& window, std::int32_t index) { return window.frames.at(index); }
};

} // namespace gelmor
