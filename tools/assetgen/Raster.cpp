/*
 * Does the colour arithmetic and pixel copying behind the generated pictures. Float colours are
 * added and scaled without limits; toVisible and toGlow then clamp and round them to bytes, the
 * first lifting dim pixels and the second turning them black, which blitKeyed leaves out. Image
 * checks no bounds in get or set, so the blits clip their target themselves, while clearCellBorder
 * needs a cell that lies wholly inside the sheet.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>

namespace orvex::assetgen {

Colour operator+(Colour a, Colour b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Colour operator*(Colour a, float k) { return {a.r * k, a.g * k, a.b * k}; }
Colour mix(Colour a, Colour b, float t) { return a * (1.0f - t) + b * t; }

float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// The channels saturate one after another: red is full at heat 0.5, where green is about 0.29 and
// blue still 0; green fills at 0.945 and blue near 1.49.
Colour fireColour(float heat) {
    return {clamp01(heat * 2.0f), clamp01((heat - 0.32f) * 1.6f), clamp01((heat - 0.9f) * 1.7f)};
}

// The edges must differ, but may come in falling order: smoothstep(30.5, 24, r) is 1 up to r = 24
// and drops to 0 at 30.5.
float smoothstep(float edge0, float edge1, float x) {
    float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

bool operator==(Rgb8 a, Rgb8 b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Truncation drops the low 3 bits of red and blue and the low 2 of green, so {7, 3, 7} turns black
// while {0, 4, 0} survives.
bool survivesRgb565(Rgb8 c) { return (c.r >> 3) != 0 || (c.g >> 2) != 0 || (c.b >> 3) != 0; }

static int toByte(float v) { return static_cast<int>(std::lround(clamp01(v) * 255.0f)); }

Rgb8 toVisible(Colour c, int minLevel) {
    int r = toByte(c.r), g = toByte(c.g), b = toByte(c.b);
    int top = std::max({r, g, b});
    if (top < minLevel) {
        if (top == 0) {
            // Pure black has no hue to keep and would divide by zero below, so it becomes a grey.
            r = g = b = minLevel;
        } else {
            // Scale up so the hue stays; the rounding can only raise the top channel.
            float k = static_cast<float>(minLevel) / static_cast<float>(top);
            // With minLevel 28, (16, 5, 0) gets k = 1.75 and becomes (28, 9, 0).
            r = std::min(255, static_cast<int>(std::ceil(r * k)));
            g = std::min(255, static_cast<int>(std::ceil(g * k)));
            b = std::min(255, static_cast<int>(std::ceil(b * k)));
        }
    }
    return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
            static_cast<std::uint8_t>(b)};
}

Rgb8 toGlow(Colour c, int minLevel) {
    int r = toByte(c.r), g = toByte(c.g), b = toByte(c.b);
    if (std::max({r, g, b}) < minLevel) return {};
    return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
            static_cast<std::uint8_t>(b)};
}

Image::Image(int width, int height)
    : w_(width), h_(height), px_(static_cast<std::size_t>(width) * height) {}

void Image::fill(Rgb8 c) { std::fill(px_.begin(), px_.end(), c); }

void Image::blit(const Image& src, int dx, int dy) {
    for (int y = 0; y < src.height(); ++y) {
        int ty = dy + y;
        if (ty < 0 || ty >= h_) continue;
        for (int x = 0; x < src.width(); ++x) {
            int tx = dx + x;
            if (tx >= 0 && tx < w_) set(tx, ty, src.get(x, y));
        }
    }
}

// Only the target is clipped; the source rectangle must lie inside src.
void Image::blitKeyed(const Image& src, int sx, int sy, int w, int h, int dx, int dy) {
    const Rgb8 key{};
    for (int y = 0; y < h; ++y) {
        int ty = dy + y;
        if (ty < 0 || ty >= h_) continue;
        for (int x = 0; x < w; ++x) {
            int tx = dx + x;
            if (tx < 0 || tx >= w_) continue;
            Rgb8 c = src.get(sx + x, sy + y);
            if (!(c == key)) set(tx, ty, c);
        }
    }
}

void clearCellBorder(Image& sheet, int left, int top, int width, int height) {
    for (int x = 0; x < width; ++x) {
        sheet.set(left + x, top, {});
        sheet.set(left + x, top + height - 1, {});
    }
    for (int y = 0; y < height; ++y) {
        sheet.set(left, top + y, {});
        sheet.set(left + width - 1, top + y, {});
    }
}

IndexedImage::IndexedImage(int w, int h)
    : width(w), height(h), index(static_cast<std::size_t>(w) * h, 0) {}

// The 256 palette entries cover each value a byte index can hold, so the lookup needs no range
// check.
Image IndexedImage::toRgb() const {
    Image out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.set(x, y, palette[index[static_cast<std::size_t>(y) * width + x]]);
    return out;
}

}  // namespace orvex::assetgen
