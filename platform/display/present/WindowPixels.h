/// @file
/// Internal to platform/display/present: 16-bit front-buffer rows to the common 32-bit window
/// layout (red in bits 16-23, green in 8-15, blue in 0-7) by arithmetic rather than through a
/// 65536-entry table, which at 256 KiB crowds the cache the frame was just drawn in. One
/// version per instruction set, like the blit kernels, chosen when the first picture is
/// shown. Every version gives exactly what pixelToColour gives: each 5- or 6-bit channel
/// widened to 8 bits by repeating its top bits.
#pragma once

#include <cstdint>
#include <vector>

namespace orvex::platform::windowpixels {

// n RGB565 pixels to XRGB8888, `fill` (bits 24-31 only: an alpha channel written opaque)
// ORed into each. The rows never overlap.
using Rgb565Row = void (*)(const std::uint16_t* in, std::uint32_t* out, std::int32_t n,
                           std::uint32_t fill);

struct Rgb565Conversion {
    const char* name;
    Rgb565Row row;
};

// The versions this processor can run, widest first; the last is the portable one.
std::vector<const Rgb565Conversion*> supportedRgb565Conversions();
// The widest one, or the portable one when the blit kernels run portable
// (ORVEX_BLIT_ISA=portable): that setting means no hand-written vector code at all.
const Rgb565Conversion& preferredRgb565Conversion();

}  // namespace orvex::platform::windowpixels
