/// @file
/// PNG picture files, read through libpng: how one is recognised, and the palette it gives.
/// Their pixels are decoded by loadImage (platform/drawing/DeviceContext.h), which takes a
/// file with the PNG signature as a PNG whatever its name. Every form decodes: palette (1, 2,
/// 4 and 8 bits), grey (1 to 16 bits), grey with alpha, RGB and RGBA (8 and 16 bits a
/// channel), interlaced or not, with a tRNS chunk or without. 16-bit channels are rounded to
/// 8 bits; gamma, colour-space and text chunks are ignored. A malformed file (truncated, a
/// bad CRC in any chunk, an unknown critical chunk, more image data than its rows hold) or
/// one of more than 4096 x 4096 pixels is refused as a whole, with the reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform/display/Colour.h"

namespace orvex::platform {

/// Whether the first count bytes begin with the eight bytes of the PNG signature.
bool isPngSignature(const std::uint8_t* bytes, std::size_t count);

/// The first entries of entries take the colours of the PNG file's PLTE chunk (flags 0),
/// as many as it holds; the others are left as they are. A file without a readable PLTE
/// leaves every entry. Reads from the file's first byte; the file stays open.
void readPngPalette(std::FILE* file, PaletteEntries& entries);

}  // namespace orvex::platform
