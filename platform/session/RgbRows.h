/// @file
/// Internal to platform/session: a surface's picture as 8-bit RGB rows: what captures, screenshots
/// and frame hashes see.
#pragma once

#include <cstdint>

#include "platform/display/SurfaceImpl.h"

namespace orvex::platform {

// Row y of the surface as width * 3 bytes R, G, B, left to right. Each pixel goes through
// pixelToColour: an 8-bit surface through the palette given (or the display palette),
// 16-bit channels widen by repeating their top bits (5-bit v: v << 3 | v >> 2; 6-bit v:
// v << 2 | v >> 4), 32-bit pixels keep their bytes.
void surfaceRowRgb(const Surface::Impl& surface, const Palette* palette, std::int32_t y,
                   std::uint8_t* out);

}  // namespace orvex::platform
