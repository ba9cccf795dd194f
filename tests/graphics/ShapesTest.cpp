// Shapes through the game's API: each reaches the surface of the picture named (or the
// back buffer), in the colour converted to its format, and nothing is drawn before the
// base init has made the back buffer.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "graphics/Picture.h"
#include "graphics/Shapes.h"
#include "support/HeadlessGame.h"
#include "support/Pixels.h"

namespace orvex {
namespace {

using namespace orvex::testing;
using platform::ColorRef;
using platform::Rect;
using platform::rgb;

constexpr ColorRef kColour = rgb(40, 200, 90);
constexpr std::uint32_t kBackground = 5;

// The pixels of surface s that do not hold the background, as (x, y) pairs, when each
// holds value.
std::set<std::pair<int, int>> inked(const platform::Surface& s, std::uint32_t value) {
    std::set<std::pair<int, int>> out;
    for (std::int32_t y = 0; y < s.height(); ++y)
        for (std::int32_t x = 0; x < s.width(); ++x) {
            const std::uint32_t p = rawPixel(s, x, y);
            if (p == kBackground) continue;
            EXPECT_EQ(p, value) << "at " << x << "," << y;
            out.insert({x, y});
        }
    return out;
}

std::uint32_t valueOf(const platform::Surface& s, ColorRef colour) {
    return platform::colourToPixel(s.format(), colour, s.palette());
}

TEST(Shapes, EachShapeDrawsOnThePictureNamedOrTheBackBuffer) {
    for (int bits : {8, 16, 32}) {
        SCOPED_TRACE(::testing::Message() << bits << " bits");
        HeadlessGame g(64, 48, bits);
        Picture picture(20, 10);
        fillRaw(*picture.getSurface(), kBackground);
        fillRaw(*backBuffer, kBackground);

        fillRect(&picture, Rect{18, 8, 30, 30}, kColour);
        drawLine(&picture, 0, 0, 2, 1, kColour);
        EXPECT_EQ(inked(*picture.getSurface(), valueOf(*picture.getSurface(), kColour)),
                  (std::set<std::pair<int, int>>{
                      {18, 8}, {19, 8}, {18, 9}, {19, 9}, {0, 0}, {1, 1}, {2, 1}}));
        EXPECT_TRUE(inked(*backBuffer, valueOf(*backBuffer, kColour)).empty());

        // Its bottom row lies below the screen: the columns reach the last row.
        drawRect(nullptr, Rect{60, 45, 63, 49}, kColour);
        EXPECT_EQ(inked(*backBuffer, valueOf(*backBuffer, kColour)),
                  (std::set<std::pair<int, int>>{
                      {60, 45}, {61, 45}, {62, 45}, {60, 46}, {62, 46}, {60, 47}, {62, 47}}));

        clearScreen(kColour);
        EXPECT_EQ(inked(*backBuffer, valueOf(*backBuffer, kColour)).size(), 64u * 48u);
    }
}

TEST(Shapes, NothingIsDrawnOnTheBackBufferBeforeTheBaseInit) {
    HeadlessGame g(64, 48, 16, false);
    ASSERT_EQ(backBuffer, nullptr);
    fillRect(nullptr, Rect{0, 0, 10, 10}, kColour);
    drawRect(nullptr, Rect{0, 0, 10, 10}, kColour);
    drawLine(nullptr, 0, 0, 9, 9, kColour);
    clearScreen(kColour);
}

}  // namespace
}  // namespace orvex
