/// @file
/// Moving Windows bitmaps into surfaces: loading a bitmap file into a new off-screen
/// surface, building the display palette from a bitmap's colour table, and finding the
/// pixel value a surface stores for a colour (for colour keys).
#pragma once
#pragma GCC visibility push(default)

#include <cstdint>

#include "platform/platform.h"

namespace orvex {

/// @addtogroup pictures
/// @{

/// The palette made by setPaletteFromBitmap; nullptr until then. It is kept for the whole
/// run: the engine never releases it and a game must not (the display shows it and 8-bit
/// drawing reads it); a later setPaletteFromBitmap replaces it without releasing it.
extern platform::Palette* displayPalette;

/// A new off-screen surface holding the bitmap file (a BMP or a PNG, told by its first
/// bytes), stretched to width x height (0 = the bitmap's own). When the file makes pixels
/// transparent (a PNG's alpha or tRNS), they hold a value no opaque pixel has, which is
/// the surface's source colour key (platform/drawing/TransparentPixels.h). nullptr (after a
/// warning on standard error) on failure.
/// The caller owns the surface and gives it back with its release() (a Picture made from
/// a file does so when it is deleted).
platform::Surface* DDLoadBitmap(platform::Display* directDraw, const char* name, std::int32_t width,
                                std::int32_t height);

/// Stretches the bitmap's (x, y, width, height) over the whole surface (0 = the bitmap's
/// own width or height). Returns the result of getting the surface's device context.
platform::Result copyBitmapToSurface(platform::Surface* surface, platform::Bitmap* bitmap,
                                     std::int32_t x, std::int32_t y, std::int32_t width,
                                     std::int32_t height);

/// A 256-entry palette from a bitmap file's colour table (a 3-3-2 colour cube where the
/// file gives nothing). Writes "Loaded palette..." in any case; nullptr if creating the
/// palette fails. The caller owns the palette and gives it back with its release(); one
/// attached with setPalette is detached first (setPalette(nullptr)).
platform::Palette* loadPaletteFromBitmap(platform::Display* directDraw, const char* name);

/// The step of loadPaletteFromBitmap between the colour cube (platform::colourCube) it
/// starts from and making the palette, for tests and fuzzing: reads the file's headers and
/// 1024 bytes over the entries (short reads leave the rest), then swaps red and blue of the
/// colours the header announces. A PNG file's PLTE colours replace the first entries and
/// leave the rest; a PNG without one leaves them all. false if it cannot be opened.
bool readPaletteFile(const char* name, platform::PaletteEntries& entries);

/// The raw pixel value this surface stores for colour (written to pixel (0, 0) and read
/// back; the pixel is left as it was). 0xFFFFFFFF if the surface cannot be locked.
std::uint32_t matchColour(platform::Surface* surface, platform::ColorRef colour);

/// Makes the surface's value for colour its source colour key. Returns the result of
/// setting the key; keyOut, if given, receives the key.
platform::Result setSurfaceColourKey(platform::Surface* surface, platform::ColorRef colour,
                                     platform::ColorKey* keyOut = nullptr);

/// Gives the primary surface the palette of a bitmap file, kept as displayPalette (never
/// released). Throws "Unable to set palette from bitmap image." when no palette could be
/// made.
void setPaletteFromBitmap(const char* name);

/// @}

}  // namespace orvex
#pragma GCC visibility pop
