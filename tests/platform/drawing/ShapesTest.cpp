// Solid shapes on a surface at every depth, pixel by pixel against a plain reference:
// fills and outlines crossing each edge and corner, empty and inverted rectangles, lines
// of every octant, and lines reaching far off the surface, which must draw exactly the
// pixels of the whole line that lie on it.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <set>
#include <utility>

#include "platform/drawing/Shapes.h"
#include "support/SurfaceHelpers.h"

namespace orvex::platform::testing {
namespace {

using orvex::testing::fillRaw;
using orvex::testing::makeSurface;
using orvex::testing::rawPixel;
using orvex::testing::SurfacePtr;

__extension__ typedef __int128 Wide;  // products of two differences of 32-bit coordinates

constexpr std::int32_t kW = 40, kH = 30;
constexpr ColorRef kInk = rgb(250, 130, 20);
constexpr std::uint32_t kBackground = 3;
const PixelFormat kFormats[] = {PixelFormat::Indexed8, PixelFormat::Rgb565, PixelFormat::Xrgb8888};

// Draws on a surface of the background value and counts the pixels that differ from what
// `on` says: the ink's value where it is true, the background elsewhere.
void expectDrawn(PixelFormat f, const std::function<void(Surface&)>& draw,
                 const std::function<bool(std::int64_t, std::int64_t)>& on) {
    SCOPED_TRACE(::testing::Message() << bitsPerPixel(f) << " bits");
    const SurfacePtr s = makeSurface(kW, kH, f);
    ASSERT_TRUE(s);
    fillRaw(*s, kBackground);
    draw(*s);
    const std::uint32_t ink = colourToPixel(f, kInk, s->palette());
    ASSERT_NE(ink, kBackground);
    int wrong = 0;
    for (std::int32_t y = 0; y < kH; ++y)
        for (std::int32_t x = 0; x < kW; ++x)
            if (rawPixel(*s, x, y) != (on(x, y) ? ink : kBackground)) ++wrong;
    EXPECT_EQ(wrong, 0);
}

bool inRect(const Rect& r, std::int64_t x, std::int64_t y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

struct RectCase {
    const char* what;
    Rect rect;
};

const RectCase kRects[] = {
    {"inside", {5, 4, 17, 11}},
    {"the whole surface", {0, 0, kW, kH}},
    {"beyond every edge", {-5, -5, kW + 5, kH + 5}},
    {"across the left edge", {-3, 6, 4, 12}},
    {"across the right edge", {kW - 4, 6, kW + 3, 12}},
    {"across the top edge", {8, -3, 20, 2}},
    {"across the bottom edge", {8, kH - 2, 20, kH + 9}},
    {"across the top-left corner", {-6, -2, 3, 5}},
    {"across the top-right corner", {kW - 3, -4, kW + 1, 2}},
    {"across the bottom-left corner", {-1, kH - 3, 2, kH + 8}},
    {"across the bottom-right corner", {kW - 2, kH - 1, kW + 40, kH + 40}},
    {"touching the right edge from outside", {kW, 3, kW + 4, 9}},
    {"touching the bottom edge from outside", {3, kH, 9, kH + 2}},
    {"wholly left", {-9, 3, -1, 9}},
    {"wholly above", {3, -9, 9, 0}},
    {"one pixel", {7, 7, 8, 8}},
    {"one row", {2, 9, 30, 10}},
    {"one column", {9, 2, 10, 25}},
    {"two rows", {2, 9, 30, 11}},
    {"two columns", {9, 2, 11, 25}},
    {"no width", {9, 2, 9, 25}},
    {"no height", {2, 9, 30, 9}},
    {"a negative width", {20, 2, 10, 25}},
    {"a negative height", {2, 20, 30, 10}},
    {"the whole coordinate range", {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}},
    {"inverted over the whole range", {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN}},
    {"at the far corner of the range", {INT32_MAX - 1, INT32_MAX - 1, INT32_MAX, INT32_MAX}},
};

TEST(SurfaceShapes, AFillSetsExactlyTheRectanglesPixelsOnTheSurface) {
    for (PixelFormat f : kFormats)
        for (const RectCase& c : kRects) {
            SCOPED_TRACE(c.what);
            expectDrawn(
                f, [&](Surface& s) { fillSurfaceRect(s, c.rect, kInk); },
                [&](std::int64_t x, std::int64_t y) { return inRect(c.rect, x, y); });
        }
}

TEST(SurfaceShapes, AnOutlineSetsTheOutermostPixelsInsideTheRectangle) {
    for (PixelFormat f : kFormats)
        for (const RectCase& c : kRects) {
            SCOPED_TRACE(c.what);
            const Rect& r = c.rect;
            expectDrawn(
                f, [&](Surface& s) { outlineSurfaceRect(s, r, kInk); },
                [&](std::int64_t x, std::int64_t y) {
                    return inRect(r, x, y) && (x == r.left || x == std::int64_t(r.right) - 1 ||
                                               y == r.top || y == std::int64_t(r.bottom) - 1);
                });
        }
}

// Whether (x, y) is a pixel of the line, told from the exact line alone: in its column
// (its row, for a line higher than wide) it lies within half a pixel of the line, and of
// the two pixels exactly half a pixel away it is the one farther from the end with the
// smaller major coordinate.
bool onLine(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, std::int64_t x,
            std::int64_t y) {
    const bool wide = std::llabs(x1 - x0) >= std::llabs(y1 - y0);
    std::int64_t a0 = wide ? x0 : y0, b0 = wide ? y0 : x0, a1 = wide ? x1 : y1, b1 = wide ? y1 : x1;
    const std::int64_t a = wide ? x : y, b = wide ? y : x;
    if (a1 < a0) {
        std::swap(a0, a1);
        std::swap(b0, b1);
    }
    if (a < a0 || a > a1) return false;
    const Wide n = a1 - a0, rise = b1 - b0;
    if (n == 0) return b == b0;
    // Twice the distance from the exact line, in units of 1 / n pixel.
    const Wide d = 2 * n * (b - b0) - 2 * Wide(a - a0) * rise;
    if (d > n || d < -n) return false;
    if (d == n || d == -n) return (d > 0) == (rise > 0);
    return true;
}

struct LineCase {
    std::int32_t x0, y0, x1, y1;
};

void expectLine(const LineCase& c) {
    SCOPED_TRACE(::testing::Message()
                 << "from " << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1);
    for (PixelFormat f : kFormats)
        for (bool reversed : {false, true})
            expectDrawn(
                f,
                [&](Surface& s) {
                    if (reversed)
                        drawSurfaceLine(s, c.x1, c.y1, c.x0, c.y0, kInk);
                    else
                        drawSurfaceLine(s, c.x0, c.y0, c.x1, c.y1, kInk);
                },
                [&](std::int64_t x, std::int64_t y) {
                    return onLine(c.x0, c.y0, c.x1, c.y1, x, y);
                });
}

TEST(SurfaceShapes, ALineOfEveryOctantHasTheBresenhamPixels) {
    // From the middle to the eight octants, the four axes, the four diagonals, with
    // slopes that meet half-pixel ties (odd runs of even rises) and ones that do not.
    const std::int32_t cx = 20, cy = 15;
    const LineCase lines[] = {
        {cx, cy, cx + 17, cy + 6},  {cx, cy, cx + 6, cy + 13},  {cx, cy, cx - 6, cy + 13},
        {cx, cy, cx - 17, cy + 6},  {cx, cy, cx - 17, cy - 6},  {cx, cy, cx - 6, cy - 13},
        {cx, cy, cx + 6, cy - 13},  {cx, cy, cx + 17, cy - 6},  {cx, cy, cx + 8, cy + 4},
        {cx, cy, cx - 8, cy + 4},   {cx, cy, cx + 3, cy - 12},  {cx, cy, cx - 4, cy - 14},
        {cx, cy, cx + 19, cy},      {cx, cy, cx - 20, cy},      {cx, cy, cx, cy + 14},
        {cx, cy, cx, cy - 15},      {cx, cy, cx + 12, cy + 12}, {cx, cy, cx - 12, cy + 12},
        {cx, cy, cx - 14, cy - 14}, {cx, cy, cx + 14, cy - 14}, {cx, cy, cx, cy},
        {cx, cy, cx + 1, cy},       {cx, cy, cx + 1, cy + 1},   {cx, cy, cx + 2, cy + 1},
        {0, 0, kW - 1, kH - 1},     {kW - 1, 0, 0, kH - 1},
    };
    for (const LineCase& c : lines) expectLine(c);
}

TEST(SurfaceShapes, AHalfPixelTieTakesThePixelFartherFromTheLeftEnd) {
    // The line from (0, 0) to (4, 2) passes midway between pixels at x = 1 and x = 3.
    const std::set<std::pair<std::int64_t, std::int64_t>> pixels = {
        {0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}};
    expectDrawn(
        PixelFormat::Rgb565, [](Surface& s) { drawSurfaceLine(s, 4, 2, 0, 0, kInk); },
        [&](std::int64_t x, std::int64_t y) {
            return pixels.count({x, y}) != 0;
        });
}

TEST(SurfaceShapes, ALineOffTheSurfaceDrawsOnlyItsVisiblePixels) {
    const LineCase lines[] = {
        {-10, 5, 50, 20},                              // across the left and right edges
        {10, -7, 25, 40},                              // across the top and bottom
        {-5, -5, 10, 10},                              // through the top-left corner
        {kW + 3, -3, kW - 8, 8},                       // through the top-right corner
        {-4, kH + 4, 6, kH - 6},                       // through the bottom-left corner
        {kW - 5, kH - 5, kW + 5, kH + 5},              // through the bottom-right corner
        {-30, 2, -1, 28},                              // wholly left
        {kW, 0, kW + 9, kH},                           // wholly right, touching the edge
        {0, -1, kW - 1, -1},                           // along the row above
        {-1, 0, kW + 2, 3},                            // grazing the corner
        {kW - 1, kH, kW + 10, kH - 5},                 // clips to its end at a corner
        {INT32_MIN, 10, INT32_MAX, 20},                // the whole range, nearly flat
        {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},  // the whole range, diagonal
        {INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX},  // and the other way
        {-1000000000, -3, 1000000007, 700000000},      // a slope far off, across the top
        {12, INT32_MIN, 19, INT32_MAX},                // nearly upright, through it all
        {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},  // one pixel, far off
        {-2147483000, -2147483000, 2147483000, 17},    // shallow, from far off-corner
    };
    for (const LineCase& c : lines) expectLine(c);
}

}  // namespace
}  // namespace orvex::platform::testing
