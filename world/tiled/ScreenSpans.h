/// @file
/// Where the cells of one axis of a layer land on the screen: the layer pixel at the
/// screen's edge from a background offset, and the runs of cells that cover the screen,
/// clipped to the layer or continued round it on a wrapping axis.
#pragma once

#include <cstdint>
#include <vector>

namespace orvex::tiled {

/// The layer pixel at the screen's edge for a background offset in world units
/// (unitsOnScreen across screenPixels), rounded down. A hair below a whole number counts
/// as that number: world units are floats, and a whole pixel must not come out one short.
std::int64_t pixelsFromUnits(float units, double unitsOnScreen, std::int32_t screenPixels);

/// A run of cells first..last (inclusive, within the layer) whose first cell's edge is at
/// screen pixel `screen`.
struct Span {
    std::int32_t first;
    std::int32_t last;
    std::int64_t screen;
};

/// What one axis needs to know to find its runs.
struct Axis {
    std::int64_t offset;        ///< the layer pixel at the screen's edge
    std::int32_t screenPixels;  ///< the screen's size along the axis
    std::int32_t cellPixels;    ///< a cell's size (> 0)
    std::int32_t cells;         ///< cells of the layer (> 0)
    std::int32_t reachBefore;   ///< cells before the screen whose tiles may reach into it
    std::int32_t reachAfter;    ///< cells after it whose tiles may reach into it
    bool wraps;                 ///< whether the layer repeats along the axis
};

/// The runs of cells that cover the screen along the axis, in screen order.
std::vector<Span> spansOf(const Axis& axis);

}  // namespace orvex::tiled
