/*
 * Converts a background offset to a whole layer pixel, and turns such a pixel into the runs of
 * cells to draw. Both steps round towards minus infinity, so a negative offset falls in the cell
 * before 0. A bounded axis gives at most one run; a wrapping one is cut wherever the layer begins
 * again.
 */
#include "world/tiled/ScreenSpans.h"

#include <algorithm>
#include <cmath>

namespace orvex::tiled {

namespace {
std::int64_t floorDiv(std::int64_t value, std::int64_t by) {
    std::int64_t quotient = value / by;
    // Division cuts towards zero, so with by positive, -1 / 16 gives 0 and is lowered to -1;
    // floorMod then gives 15.
    if (value % by != 0 && value < 0) --quotient;
    return quotient;
}
std::int64_t floorMod(std::int64_t value, std::int64_t by) {
    return value - floorDiv(value, by) * by;
}
// Far past any map: a view this far out shows nothing or (wrapping) a reduced position.
constexpr double kFarthest = double(std::int64_t(1) << 40);
}  // namespace

std::int64_t pixelsFromUnits(float units, double unitsOnScreen, std::int32_t screenPixels) {
    const double pixels = double(units) * double(screenPixels) / unitsOnScreen;
    if (!(pixels == pixels)) return 0;
    const double clamped = std::min(std::max(pixels, -kFarthest), kFarthest);
    return std::int64_t(std::floor(clamped + 1e-4));
}

std::vector<Span> spansOf(const Axis& axis) {
    std::vector<Span> spans;
    if (axis.cellPixels <= 0 || axis.cells <= 0 || axis.screenPixels <= 0) return spans;
    const std::int64_t period = std::int64_t(axis.cellPixels) * axis.cells;
    // On a wrapping axis only the position within one period matters.
    const std::int64_t offset = axis.wraps ? floorMod(axis.offset, period) : axis.offset;
    std::int64_t first = floorDiv(offset, axis.cellPixels) - axis.reachBefore;
    std::int64_t last = floorDiv(offset + axis.screenPixels - 1, axis.cellPixels) + axis.reachAfter;
    if (!axis.wraps) {
        first = std::max<std::int64_t>(first, 0);
        last = std::min<std::int64_t>(last, axis.cells - 1);
        if (first <= last)
            spans.push_back(
                {std::int32_t(first), std::int32_t(last), first * axis.cellPixels - offset});
        return spans;
    }
    for (std::int64_t cell = first; cell <= last;) {
        const std::int64_t within = floorMod(cell, axis.cells);
        // A run stops at the layer's end or the last cell wanted. With 10 cells of 16 pixels,
        // offset 150, screen 40 and no reach, cells 9 to 11 give {9, 9, -6} and {0, 1, 10}.
        const std::int64_t run = std::min<std::int64_t>(axis.cells - within, last - cell + 1);
        spans.push_back({std::int32_t(within), std::int32_t(within + run - 1),
                         cell * axis.cellPixels - offset});
        cell += run;
    }
    return spans;
}

}  // namespace orvex::tiled
