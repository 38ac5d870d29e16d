/*
 * Finds where two same-sized pictures differ by scanning rows in bands of kChangedAreaBandRows,
 * marking the columns that differ in each band, and joining nearby columns into band-high
 * rectangles; the union is clipped to `area`.
 */
#include "changed_area.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace gelmor {

QRegion ChangedArea(const Picture* from, const Picture* to, const QRect& area)
{
    // The same pointer, including both null, shows the same pixels, so nothing is repainted.
    if (from == to)
        return {};
    if (!from || !to || !from->pixels || !to->pixels || from->width != to->width ||
        from->height != to->height)
        return QRegion(area);

    const int width = from->width;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
    QRegion changed;
    std::vector<bool> changedColumn(static_cast<std::size_t>(width));
    for (int top = 0; top < from->height; top += kChangedAreaBandRows) {
        const int bottom = std::min(top + kChangedAreaBandRows, from->height);
        std::fill(changedColumn.begin(), changedColumn.end(), false);
        bool any = false;
        for (int y = top; y < bottom; ++y) {
            const std::uint32_t* a = from->pixels.get() + static_cast<std::size_t>(y) * width;
            const std::uint32_t* b = to->pixels.get() + static_cast<std::size_t>(y) * width;
            // Unchanged rows are skipped with one memcmp before any per-pixel scan.
            if (std::memcmp(a, b, rowBytes) == 0)
                continue;
            any = true;
            for (int x = 0; x < width; ++x)
                if (a[x] != b[x])
                    changedColumn[static_cast<std::size_t>(x)] = true;
        }
        if (!any)
            continue;
        // Runs of changed columns, joined across gaps narrower than the
        // largest one allowed: [left, right) each.
        int left = -1, right = -1;
        for (int x = 0; x < width; ++x) {
            if (!changedColumn[static_cast<std::size_t>(x)])
                continue;
            // Example with gap 64: columns 10 and 80 give 80 - 11 = 69, so [10, 11) is closed and
            // a new run starts; column 50 instead joins as [10, 51).
            if (left >= 0 && x - right >= kChangedAreaLargestGap) {
                changed += QRect(left, top, right - left, bottom - top);
                left = -1;
            }
            if (left < 0)
                left = x;
            right = x + 1;
        }
        // `any` guarantees at least one marked column, so left is set here; this closes the band's
        // last run.
        changed += QRect(left, top, right - left, bottom - top);
    }
    return changed & area;
}

} // namespace gelmor
