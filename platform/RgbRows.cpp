/*
 * Writes one surface row as packed R, G, B bytes: each pixel's raw value is assembled first, then
 * turned into a colour with a palette. The caller supplies 3 * width bytes and a valid y; neither
 * is checked.
 */
#include "platform/RgbRows.h"

namespace orvex::platform {

namespace {

std::uint32_t pixelAt(PixelFormat format, const std::uint8_t* row, std::int32_t x) {
    switch (format) {
        case PixelFormat::Indexed8:
            return row[x];
        case PixelFormat::Rgb565:
            // Low byte first on any host: bytes 0x34, 0x12 give 0x1234.
            return std::uint32_t(row[2 * x]) | (std::uint32_t(row[2 * x + 1]) << 8);
        case PixelFormat::Xrgb8888: {
            const std::uint8_t* p = row + 4 * x;
            return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                   (std::uint32_t(p[3]) << 24);
        }
    }
    return 0;
}

}  // namespace

void surfaceRowRgb(const Surface::Impl& surface, const Palette* palette, std::int32_t y,
                   std::uint8_t* out) {
    // The surface's own palette is not consulted here; a caller wanting it must pass it.
    if (!palette) palette = screenPalette();
    const std::uint8_t* src = surface.pixels + std::size_t(y) * std::size_t(surface.pitch);
    for (std::int32_t x = 0; x < surface.width; ++x) {
        const ColorRef c = pixelToColour(surface.format, pixelAt(surface.format, src, x), palette);
        out[3 * x] = redOf(c);
        out[3 * x + 1] = greenOf(c);
        out[3 * x + 2] = blueOf(c);
    }
}

}  // namespace orvex::platform
