#include "platform/session/RgbRows.h"
#include "platform/LittleEndian.h"
#include "platform/display/Display.h"

#include <array>

namespace orvex::platform {

namespace {

// pixelToColour holds the conversion rules; the tables below only cache its answers, so
// that a whole picture per flip (frame hashes) costs a few lookups per pixel.
struct Rgb {
    std::uint8_t red, green, blue;
};

Rgb rgbOf(ColorRef c) { return Rgb{redOf(c), greenOf(c), blueOf(c)}; }

// Each 16-bit channel widens on its own: three small tables, built from pixelToColour.
struct Rgb565Channels {
    std::uint8_t red[32], green[64], blue[32];
};

const Rgb565Channels& rgb565Channels() {
    static const Rgb565Channels table = [] {
        Rgb565Channels t{};
        for (std::uint32_t v = 0; v < 64; ++v) {
            if (v < 32) t.red[v] = redOf(pixelToColour(PixelFormat::Rgb565, v << 11, nullptr));
            t.green[v] = greenOf(pixelToColour(PixelFormat::Rgb565, v << 5, nullptr));
            if (v < 32) t.blue[v] = blueOf(pixelToColour(PixelFormat::Rgb565, v, nullptr));
        }
        return t;
    }();
    return table;
}

void put(std::uint8_t* out, std::int32_t x, const Rgb& c) {
    out[3 * x] = c.red;
    out[3 * x + 1] = c.green;
    out[3 * x + 2] = c.blue;
}

}  // namespace

void surfaceRowRgb(const Surface::Impl& surface, const Palette* palette, std::int32_t y,
                   std::uint8_t* out) {
    if (!palette) palette = screenPalette();
    const std::uint8_t* src = surface.pixels + std::size_t(y) * std::size_t(surface.pitch);
    switch (surface.format) {
        case PixelFormat::Rgb565: {
            // Locals: stores through bytes could otherwise alias the tables and the width.
            const Rgb565Channels c = rgb565Channels();
            const std::int32_t width = surface.width;
            for (std::int32_t x = 0; x < width; ++x) {
                const std::uint32_t v = readLe16(src + 2 * x);
                out[3 * x] = c.red[v >> 11];
                out[3 * x + 1] = c.green[(v >> 5) & 63];
                out[3 * x + 2] = c.blue[v & 31];
            }
            break;
        }
        case PixelFormat::Indexed8: {
            std::array<Rgb, 256> table;
            for (std::uint32_t i = 0; i < 256; ++i)
                table[i] = rgbOf(pixelToColour(PixelFormat::Indexed8, i, palette));
            for (std::int32_t x = 0; x < surface.width; ++x) put(out, x, table[src[x]]);
            break;
        }
        case PixelFormat::Xrgb8888:
            for (std::int32_t x = 0; x < surface.width; ++x) {
                const std::uint32_t pixel = readLe32(src + 4 * x);
                put(out, x, rgbOf(pixelToColour(PixelFormat::Xrgb8888, pixel, palette)));
            }
            break;
    }
}

}  // namespace orvex::platform
