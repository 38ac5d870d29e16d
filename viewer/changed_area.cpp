#include "changed_area.h"

#include <algorithm>
#include <cstring>

namespace gelmor {

QRegion ChangedArea(const Picture* from, const Picture* to, const QRect& area)
{
    if (from == to)
        return {};
    if (!from || !to || !from->pixels || !to->pixels || from->width != to->width ||
        from->height != to->height)
        return QRegion(area);

    const int width = from->width;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
    QRegion changed;
    for (int top = 0; top < from->height; top += kChangedAreaBandRows) {
        const int bottom = std::min(top + kChangedAreaBandRows, from->height);
        int left = width, right = 0;  // the band's changed columns, [left, right)
        for (int y = top; y < bottom; ++y) {
            const std::uint32_t* a = from->pixels.get() + static_cast<std::size_t>(y) * width;
            const std::uint32_t* b = to->pixels.get() + static_cast<std::size_t>(y) * width;
            if (std::memcmp(a, b, rowBytes) == 0)
                continue;
            // Only the columns outside what the band already covers need a look.
            int x = 0;
            while (x < left && a[x] == b[x])
                ++x;
            left = std::min(left, x);
            int end = width;
            while (end > right && a[end - 1] == b[end - 1])
                --end;
            right = std::max(right, end);
        }
        if (left < right)
            changed += QRect(left, top, right - left, bottom - top);
    }
    return changed & area;
}

} // namespace gelmor
