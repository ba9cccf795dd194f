// Colours, pixel formats and palettes. Colours are 0x00BBGGRR (red in the low byte).
#pragma once

#include <array>
#include <cstdint>

#include "platform/Result.h"

namespace orvex::platform {

using ColorRef = std::uint32_t;  // 0x00BBGGRR
constexpr ColorRef kInvalidColor = 0xFFFFFFFFu;
constexpr ColorRef rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return ColorRef(r) | (ColorRef(g) << 8) | (ColorRef(b) << 16);
}
constexpr std::uint8_t redOf(ColorRef c) { return std::uint8_t(c & 0xFF); }
constexpr std::uint8_t greenOf(ColorRef c) { return std::uint8_t((c >> 8) & 0xFF); }
constexpr std::uint8_t blueOf(ColorRef c) { return std::uint8_t((c >> 16) & 0xFF); }

enum class PixelFormat : std::uint8_t {
    Indexed8 = 8,   // one byte per pixel, an index into the display palette
    Rgb565 = 16,    // rrrrrggg gggbbbbb in a 16-bit little-endian word
    Xrgb8888 = 32,  // 0x00RRGGBB in a 32-bit little-endian word
};
constexpr int bitsPerPixel(PixelFormat f) { return int(f); }
constexpr int bytesPerPixel(PixelFormat f) { return int(f) / 8; }
// 8, 16 or 32 bits to a format; false for any other depth.
bool formatForDepth(int bits, PixelFormat* out);

struct PaletteEntry {
    std::uint8_t red = 0, green = 0, blue = 0, flags = 0;
};
using PaletteEntries = std::array<PaletteEntry, 256>;

// The 3-3-2 colour cube: index bits rrrgggbb, each field spread evenly over 0 to 255.
// The display shows it until a palette is set; a bitmap's palette starts from it.
PaletteEntries colourCube();

// 256 colours for 8-bit surfaces. Made by Display::createPalette and given back with
// release(); it owns its lookup cache, so it is never copied.
class Palette {
public:
    const PaletteEntries& entries() const { return entries_; }
    Result setEntries(const PaletteEntries& entries);
    // Nearest entry to a colour (exact matches first), cached.
    std::uint8_t nearestIndex(ColorRef colour) const;
    void release();
    struct Impl;
    Palette();
    ~Palette();
    Palette(const Palette&) = delete;
    Palette& operator=(const Palette&) = delete;

private:
    PaletteEntries entries_{};
    Impl* impl_;
};

// The one conversion between colours and pixel values, used by every drawing path.
// colourToPixel picks the nearest value the format can hold (for Indexed8: the nearest
// entry of the palette given, or of the display palette when none is given);
// pixelToColour gives the colour that value stands for.
std::uint32_t colourToPixel(PixelFormat format, ColorRef colour, const Palette* palette = nullptr);
ColorRef pixelToColour(PixelFormat format, std::uint32_t pixel, const Palette* palette = nullptr);

}  // namespace orvex::platform
