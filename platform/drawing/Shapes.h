/// @file
/// Solid shapes on a surface: a filled rectangle, a rectangle's outline and a line, each in
/// one colour converted once by colourToPixel (8-bit surfaces through their own palette,
/// or the display's). Every shape is clipped to the surface: the part of it inside is
/// drawn, nothing outside is touched, and any coordinates are accepted. The pixels are
/// written through a PixelWrite of the area drawn, so keyed blits from the surface see them.
#pragma once

#include <cstdint>

#include "platform/Geometry.h"
#include "platform/display/Colour.h"
#include "platform/display/Surface.h"

namespace orvex::platform {

/// Sets every pixel of area (which must lie inside the surface write was made for, and
/// inside write's area) to value, a pixel of format. The fill of every shape, of the back
/// buffer and of a device context goes through it.
void fillArea(const PixelWrite& write, PixelFormat format, const Rect& area, std::uint32_t value);

/// Fills rect (right and bottom exclusive) with colour. A rectangle with right <= left or
/// bottom <= top is empty and draws nothing.
void fillSurfaceRect(Surface& surface, const Rect& rect, ColorRef colour);

/// Draws the outline of rect in colour: its top and bottom rows and its left and right
/// columns, the outermost pixels inside it (a rectangle one pixel high or wide is filled
/// whole). An empty rectangle draws nothing.
void outlineSurfaceRect(Surface& surface, const Rect& rect, ColorRef colour);

/// Draws the line from (x0, y0) to (x1, y1) in colour, both ends included: one pixel per
/// column when it is at least as wide as it is high (one per row otherwise), each the
/// pixel nearest the exact line in that column (row), as Bresenham's algorithm picks them.
/// Where the exact line passes midway between two pixels, the one farther from the end
/// with the smaller x (y, for a line higher than wide) is taken, so swapping the ends
/// draws the same pixels. Equal ends draw one pixel.
void drawSurfaceLine(Surface& surface, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                     std::int32_t y1, ColorRef colour);

}  // namespace orvex::platform
