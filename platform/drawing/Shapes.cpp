// Solid shapes on a surface. A fill is rows of one value; a line walks Bresenham's steps
// from the first pixel inside the surface to the last, found in closed form, so a line
// reaching far off the surface costs what its visible part costs.
#include "platform/drawing/Shapes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace orvex::platform {

namespace {

template <typename Pixel>
void fillPixels(std::uint8_t* row, std::int32_t x0, std::int32_t x1, std::uint32_t value) {
    Pixel* p = reinterpret_cast<Pixel*>(row) + x0;
    std::fill(p, p + (x1 - x0), Pixel(value));
}

// The row [x0, x1) of row y, one value, through write.
void fillRow(const PixelWrite& write, PixelFormat format, std::int32_t y, std::int32_t x0,
             std::int32_t x1, std::uint32_t value) {
    std::uint8_t* row = write.row(y);
    switch (format) {
        case PixelFormat::Indexed8:
            fillPixels<std::uint8_t>(row, x0, x1, value);
            break;
        case PixelFormat::Rgb565:
            fillPixels<std::uint16_t>(row, x0, x1, value);
            break;
        case PixelFormat::Xrgb8888:
            fillPixels<std::uint32_t>(row, x0, x1, value);
            break;
    }
}

std::uint32_t pixelOf(const Surface& surface, ColorRef colour) {
    return colourToPixel(surface.format(), colour, surface.palette());
}

// The rectangle's part inside the surface; false when nothing of it is.
bool clip(const Surface& surface, const Rect& rect, Rect* out) {
    out->left = std::max(rect.left, 0);
    out->top = std::max(rect.top, 0);
    out->right = std::min(rect.right, surface.width());
    out->bottom = std::min(rect.bottom, surface.height());
    return out->left < out->right && out->top < out->bottom;
}

void fillClipped(Surface& surface, const Rect& rect, std::uint32_t value) {
    Rect area;
    if (!clip(surface, rect, &area)) return;
    const PixelWrite write = surface.write(area);
    fillArea(write, surface.format(), area, value);
}

// A line in its own axes: the major coordinate a runs from a0 over `length` steps, the
// minor b moves by `rise` (0 <= rise <= length) in the direction `sign`.
struct Steps {
    std::int64_t a0, b0;
    std::uint64_t length, rise;
    std::int64_t sign;

    // How far b has moved after i steps: i * rise / length rounded to nearest, halves up.
    // i * rise < 2^64, since both are below 2^32.
    std::int64_t offset(std::uint64_t i) const {
        if (length == 0) return 0;
        const std::uint64_t n = i * rise;
        const std::uint64_t q = n / length, r = n % length;
        return std::int64_t(q + (2 * r >= length ? 1 : 0));
    }
};

// The first i in [lo, hi] whose offset is at least target (hi + 1 when none is); offsets
// never fall as i grows.
std::uint64_t firstReaching(const Steps& line, std::uint64_t lo, std::uint64_t hi,
                            std::int64_t target) {
    std::uint64_t end = hi + 1;
    while (lo < end) {
        const std::uint64_t mid = lo + (end - lo) / 2;
        if (line.offset(mid) >= target)
            end = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

template <typename Pixel>
void plot(const PixelWrite& write, std::int64_t x, std::int64_t y, std::uint32_t value) {
    reinterpret_cast<Pixel*>(write.row(std::int32_t(y)))[x] = Pixel(value);
}

void plotPixel(const PixelWrite& write, PixelFormat format, std::int64_t x, std::int64_t y,
               std::uint32_t value) {
    switch (format) {
        case PixelFormat::Indexed8:
            plot<std::uint8_t>(write, x, y, value);
            break;
        case PixelFormat::Rgb565:
            plot<std::uint16_t>(write, x, y, value);
            break;
        case PixelFormat::Xrgb8888:
            plot<std::uint32_t>(write, x, y, value);
            break;
    }
}

}  // namespace

void fillArea(const PixelWrite& write, PixelFormat format, const Rect& area, std::uint32_t value) {
    if (area.left >= area.right || area.top >= area.bottom) return;
    // The first row by a loop, the others copied from it while it sits in the cache: the
    // library's copy stores as wide as the processor allows, where the portable loop
    // stores 16 bytes at a time (no -march), and only so does a fill of the screen cost
    // less than a copy of it (bench/README.md).
    fillRow(write, format, area.top, area.left, area.right, value);
    const std::size_t bpp = std::size_t(bytesPerPixel(format));
    const std::size_t offset = std::size_t(area.left) * bpp;
    const std::size_t bytes = std::size_t(area.right - area.left) * bpp;
    const std::uint8_t* first = write.row(area.top) + offset;
    for (std::int32_t y = area.top + 1; y < area.bottom; ++y)
        std::memcpy(write.row(y) + offset, first, bytes);
}

void fillSurfaceRect(Surface& surface, const Rect& rect, ColorRef colour) {
    fillClipped(surface, rect, pixelOf(surface, colour));
}

void outlineSurfaceRect(Surface& surface, const Rect& rect, ColorRef colour) {
    if (rect.left >= rect.right || rect.top >= rect.bottom) return;
    const std::uint32_t value = pixelOf(surface, colour);
    // The rows take the corners; the columns run between them (none for a rectangle two
    // rows high or less). With right > left and bottom > top none of these sums overflow
    // (the height may: it is taken in 64 bits).
    fillClipped(surface, Rect{rect.left, rect.top, rect.right, rect.top + 1}, value);
    if (rect.bottom - 1 > rect.top)
        fillClipped(surface, Rect{rect.left, rect.bottom - 1, rect.right, rect.bottom}, value);
    if (std::int64_t(rect.bottom) - rect.top <= 2) return;
    fillClipped(surface, Rect{rect.left, rect.top + 1, rect.left + 1, rect.bottom - 1}, value);
    if (rect.right - 1 > rect.left)
        fillClipped(surface, Rect{rect.right - 1, rect.top + 1, rect.right, rect.bottom - 1},
                    value);
}

void drawSurfaceLine(Surface& surface, std::int32_t x0, std::int32_t y0, std::int32_t x1,
                     std::int32_t y1, ColorRef colour) {
    const std::int64_t dx = std::int64_t(x1) - x0, dy = std::int64_t(y1) - y0;
    const bool wide = std::llabs(dx) >= std::llabs(dy);
    // In the line's axes, from the end with the smaller major coordinate.
    std::int64_t a0 = wide ? x0 : y0, b0 = wide ? y0 : x0;
    std::int64_t a1 = wide ? x1 : y1, b1 = wide ? y1 : x1;
    if (a1 < a0) {
        std::swap(a0, a1);
        std::swap(b0, b1);
    }
    const Steps line{a0, b0, std::uint64_t(a1 - a0), std::uint64_t(std::llabs(b1 - b0)),
                     b1 < b0 ? -1 : 1};
    const std::int64_t majorSize = wide ? surface.width() : surface.height();
    const std::int64_t minorSize = wide ? surface.height() : surface.width();

    // The steps whose major coordinate lies on the surface...
    if (a1 < 0 || a0 >= majorSize || minorSize <= 0) return;
    const std::uint64_t first = std::uint64_t(std::max<std::int64_t>(0, -a0));
    const std::uint64_t last = std::uint64_t(std::min(a1, majorSize - 1) - a0);
    // ...and of those, the ones whose minor coordinate does too: offsets in [low, high].
    const std::int64_t low = line.sign > 0 ? -b0 : b0 - (minorSize - 1);
    const std::int64_t high = line.sign > 0 ? minorSize - 1 - b0 : b0;
    if (high < 0) return;
    const std::uint64_t begin = firstReaching(line, first, last, low);
    const std::uint64_t end = firstReaching(line, first, last, high + 1);  // one past
    if (begin >= end) return;

    const std::int64_t bBegin = b0 + line.sign * line.offset(begin);
    const std::int64_t bLast = b0 + line.sign * line.offset(end - 1);
    const std::int64_t aBegin = a0 + std::int64_t(begin), aLast = a0 + std::int64_t(end - 1);
    const std::int64_t bLow = std::min(bBegin, bLast), bHigh = std::max(bBegin, bLast);
    const Rect area = wide ? Rect{std::int32_t(aBegin), std::int32_t(bLow), std::int32_t(aLast + 1),
                                  std::int32_t(bHigh + 1)}
                           : Rect{std::int32_t(bLow), std::int32_t(aBegin), std::int32_t(bHigh + 1),
                                  std::int32_t(aLast + 1)};
    const PixelWrite write = surface.write(area);
    const PixelFormat format = surface.format();
    const std::uint32_t value = pixelOf(surface, colour);

    // Bresenham's error term, started in closed form: b has moved q + (2r >= length) after
    // i steps, where i * rise = q * length + r.
    const std::uint64_t n = line.length == 0 ? 1 : line.length;
    std::uint64_t q = (begin * line.rise) / n, r = (begin * line.rise) % n;
    for (std::uint64_t i = begin; i < end; ++i) {
        const std::int64_t b = b0 + line.sign * std::int64_t(q + (2 * r >= n ? 1 : 0));
        const std::int64_t a = a0 + std::int64_t(i);
        if (wide)
            plotPixel(write, format, a, b, value);
        else
            plotPixel(write, format, b, a, value);
        r += line.rise;
        if (r >= n) {
            r -= n;
            ++q;
        }
    }
}

}  // namespace orvex::platform
