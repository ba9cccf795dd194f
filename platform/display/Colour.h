/// @file
/// Colours, pixel formats and palettes. Colours are 0x00BBGGRR (red in the low byte).
#pragma once
#pragma GCC visibility push(default)

#include <array>
#include <cstdint>

#include "platform/Result.h"

namespace orvex::platform {

/// @addtogroup platform_display
/// @{

using ColorRef = std::uint32_t;  ///< 0x00BBGGRR
/// No colour: the value a failed colour query gives.
constexpr ColorRef kInvalidColor = 0xFFFFFFFFu;
/// The colour of components r, g, b (0-255 each).
constexpr ColorRef rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return ColorRef(r) | (ColorRef(g) << 8) | (ColorRef(b) << 16);
}
/// The red component, 0-255.
constexpr std::uint8_t redOf(ColorRef c) { return std::uint8_t(c & 0xFF); }
/// The green component, 0-255.
constexpr std::uint8_t greenOf(ColorRef c) { return std::uint8_t((c >> 8) & 0xFF); }
/// The blue component, 0-255.
constexpr std::uint8_t blueOf(ColorRef c) { return std::uint8_t((c >> 16) & 0xFF); }

/// The pixel formats of surfaces; the value is the bits per pixel.
enum class PixelFormat : std::uint8_t {
    Indexed8 = 8,   ///< one byte per pixel, an index into the display palette
    Rgb565 = 16,    ///< rrrrrggg gggbbbbb in a 16-bit little-endian word
    Xrgb8888 = 32,  ///< 0x00RRGGBB in a 32-bit little-endian word
};
/// Bits per pixel of f.
constexpr int bitsPerPixel(PixelFormat f) { return int(f); }
/// Bytes per pixel of f.
constexpr int bytesPerPixel(PixelFormat f) { return int(f) / 8; }
/// 8, 16 or 32 bits to a format; false for any other depth.
bool formatForDepth(int bits, PixelFormat* out);

/// One palette colour.
struct PaletteEntry {
    std::uint8_t red = 0;    ///< 0-255
    std::uint8_t green = 0;  ///< 0-255
    std::uint8_t blue = 0;   ///< 0-255
    std::uint8_t flags = 0;  ///< unused, kept as given
};
using PaletteEntries = std::array<PaletteEntry, 256>;  ///< a whole palette

/// The 3-3-2 colour cube: index bits rrrgggbb, each field spread evenly over 0 to 255.
/// The display shows it until a palette is set; a bitmap's palette starts from it.
PaletteEntries colourCube();

/// 256 colours for 8-bit surfaces. Made by Display::createPalette and given back with
/// release(); it owns its lookup cache, so it is never copied.
class Palette {
public:
    /// The 256 colours.
    const PaletteEntries& entries() const { return entries_; }
    /// Replaces the 256 colours; the display shows them at once when this is its palette.
    Result setEntries(const PaletteEntries& entries);
    /// Nearest entry to a colour (exact matches first), cached.
    std::uint8_t nearestIndex(ColorRef colour) const;
    /// Gives the palette back to the display that made it (which deletes it).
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

/// The one conversion between colours and pixel values, used by every drawing path.
/// colourToPixel picks the nearest value the format can hold (for Indexed8: the nearest
/// entry of the palette given, or of the display palette when none is given);
/// pixelToColour gives the colour that value stands for.
std::uint32_t colourToPixel(PixelFormat format, ColorRef colour, const Palette* palette = nullptr);
/// The colour a pixel value of that format stands for (see colourToPixel).
ColorRef pixelToColour(PixelFormat format, std::uint32_t pixel, const Palette* palette = nullptr);

/// @}

}  // namespace orvex::platform
#pragma GCC visibility pop
