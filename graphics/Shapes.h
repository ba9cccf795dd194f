/// @file
/// Solid shapes in one colour, drawn into a picture or onto the back buffer: a filled
/// rectangle, a rectangle's outline, a line, and the clearing of the whole back buffer.
/// Colours are 0x00BBGGRR (platform::rgb(r, g, b) makes one), converted to the target's
/// pixel format as every drawing path converts them (at 8 bits: the nearest palette entry).
/// Every shape is clipped to its target as drawImage is: the part inside is drawn, nothing
/// outside is touched, and any coordinates, however far off, are accepted.
#pragma once
#pragma GCC visibility push(default)

#include <cstdint>

#include "platform/platform.h"

namespace orvex {

/// @addtogroup shapes
/// @{

class Picture;

/// Fills rect (right and bottom exclusive) of target (nullptr: the back buffer) with
/// colour. A rectangle with right <= left or bottom <= top is empty and draws nothing.
/// Nothing is drawn on the back buffer before the base init has made it.
void fillRect(Picture* target, const platform::Rect& rect, platform::ColorRef colour);

/// Draws the outline of rect on target (nullptr: the back buffer) in colour: the outermost
/// pixels inside it, its top and bottom rows and its left and right columns, so a
/// rectangle one pixel high or wide comes out filled. An empty rectangle draws nothing.
void drawRect(Picture* target, const platform::Rect& rect, platform::ColorRef colour);

/// Draws the line from (x0, y0) to (x1, y1) on target (nullptr: the back buffer) in
/// colour, both ends included. A line at least as wide as it is high has one pixel in each
/// column it crosses (a higher one, one in each row), the pixel nearest the exact line
/// there, as Bresenham's algorithm picks them; where the line passes midway between two,
/// the one farther from the end with the smaller x (y, when higher than wide) is taken, so
/// both directions draw the same pixels. Equal ends draw one pixel.
void drawLine(Picture* target, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
              platform::ColorRef colour);

/// Sets every pixel of the back buffer to colour; a frame without a world starts from
/// clearScreen(platform::rgb(0, 0, 0)). Nothing happens before the base init.
void clearScreen(platform::ColorRef colour);

/// @}

}  // namespace orvex
#pragma GCC visibility pop
