/// @file
/// Internal to platform/display: colourToPixel over a row of colours at once, for copies that
/// convert whole rows (a bitmap into a surface).
#pragma once

#include <cstddef>

#include "platform/display/Colour.h"

namespace orvex::platform {

// out[i] = colourToPixel(format, colours[i], palette) for i < count, each written as the
// format's pixel type (1, 2 or 4 bytes).
void coloursToPixels(PixelFormat format, const ColorRef* colours, std::size_t count, void* out,
                     const Palette* palette = nullptr);

}  // namespace orvex::platform
