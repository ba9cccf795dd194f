/*
 * Checks the conversions between world units and screen pixels, then the rules that place a
 * world's view. The expected numbers rest on one convention: the screen spans 800 x 600 units in
 * every mode, so the mode alone sets the scale. Positions also take the active world's view into
 * account, lengths do not. A headless game must be open before a conversion or a view is tried, so
 * each test makes one or gets it from the ViewTest fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "WorldTestKit.h"
#include "graphics/Image.h"
#include "graphics/Picture.h"
#include "sprite/Sprite.h"
#include "support/HeadlessGame.h"
#include "world/AbstractWorld.h"

using orvex::screenToWorldX;
using orvex::screenToWorldY;
using orvex::worldToScreenX;
using orvex::worldToScreenY;
using worldtest::PlainWorld;

namespace {

// With one pixel to a unit only the truncation shows, and it goes toward zero: -1.5 gives -1,
// where rounding down would give -2.
TEST(Conversions, RelativeInEightHundredBySixHundredIsOneToOne) {
    orvex::testing::HeadlessGame game(800, 600, 16);
    for (std::int32_t pixels : {0, 1, 64, 799, -5}) {
        EXPECT_EQ(screenToWorldX(pixels, true), float(pixels));
        EXPECT_EQ(screenToWorldY(pixels, true), float(pixels));
    }
    struct Case {
        float world;
        std::int32_t pixels;
    };
    for (const Case& c : {Case{12.9f, 12}, Case{-0.5f, 0}, Case{-1.5f, -1}, Case{799.99f, 799}}) {
        EXPECT_EQ(worldToScreenX(c.world, true), c.pixels) << c.world;
        EXPECT_EQ(worldToScreenY(c.world, true), c.pixels) << c.world;
    }
}

TEST(Conversions, RelativeInSixFortyByFourEighty) {
    orvex::testing::HeadlessGame game(640, 480, 16);
    EXPECT_EQ(screenToWorldX(64, true), 80.0f);
    EXPECT_EQ(screenToWorldY(48, true), 60.0f);
    EXPECT_EQ(screenToWorldX(640, true), 800.0f);
    struct Case {
        float world;
        std::int32_t across;
        std::int32_t down;
    };
    // The factor is 0.8 on both axes: 80 * 640 / 800 = 64. One unit is 0.8 of a pixel, which
    // truncates to 0 from either side.
    const Case cases[] = {
        {80.0f, 64, 64}, {1.0f, 0, 0},       {-1.0f, 0, 0},
        {60.0f, 48, 48}, {800.0f, 640, 640}, {-80.0f, -64, -64},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(worldToScreenX(c.world, true), c.across) << c.world;
        EXPECT_EQ(worldToScreenY(c.world, true), c.down) << c.world;
    }
}

// Whole numbers convert exactly: a length of x world units is x * pixels / units pixels,
// truncated toward zero, which integer arithmetic gives without rounding. Computing
// x / 800 * 800 instead put 287 of the 5121 X positions 0..5120 one pixel low in an
// 800 x 600 mode (29 gave 28), and 208 of the Y positions 0..3840 (55 gave 54).
struct Mode {
    std::int32_t width, height;
};
// Factors of 1, 0.8, 1.28 and 0.4, the same across and down, so that lengths are kept, shrunk and
// enlarged.
constexpr Mode kModes[] = {{800, 600}, {640, 480}, {1024, 768}, {320, 240}};

// Collects the values that convert wrongly, so a failure names a few instead of thousands.
struct Misses {
    explicit Misses(const char* name) : what(name) {}
    const char* what;
    std::vector<std::string> found;
    void check(std::int64_t in, double got, double expected) {
        if (got != expected && found.size() < 8)
            found.push_back(std::to_string(in) + " gave " + std::to_string(got) + ", not " +
                            std::to_string(expected));
    }
    // The report comes at the end of the scope, while the caller's SCOPED_TRACE still stands, so a
    // failure also names the mode.
    ~Misses() { EXPECT_TRUE(found.empty()) << what << ": " << ::testing::PrintToString(found); }
};

// Both axes of one mode, for every whole world position across a 5120 x 3840 world and a
// screen's width beyond its edges, and for every pixel whose length in units is whole.
// With a view origin, positions are taken relative to it first.
void expectWholeNumbersExact(const Mode& m, float viewX, float viewY, bool relative) {
    // The views used are whole numbers, so the cast loses nothing. Expected values stay in 64-bit
    // integers, whose division truncates toward zero: at 640 pixels with the view at 1234, x = 1
    // gives -1233 * 640 / 800 = -986.
    const auto vx = std::int64_t(relative ? 0 : viewX), vy = std::int64_t(relative ? 0 : viewY);
    Misses toScreen("world to screen"), toWorld("screen to world");
    for (std::int64_t x = -800; x <= 5120 + 800; ++x) {
        toScreen.check(x, worldToScreenX(float(x), relative), double((x - vx) * m.width / 800));
        // One loop serves both axes; Y stops a screen's height beyond its own, smaller world.
        if (x <= 3840 + 600)
            toScreen.check(x, worldToScreenY(float(x), relative),
                           double((x - vy) * m.height / 600));
    }
    for (std::int64_t p = -m.width; p <= 7 * m.width; ++p) {
        // Only these pixels have an exact integer answer. In the 1024 mode they are the multiples
        // of 32: 32 * 800 / 1024 = 25.
        if (p * 800 % m.width == 0)
            toWorld.check(p, screenToWorldX(std::int32_t(p), relative),
                          double(p * 800 / m.width + vx));
        if (p * 600 % m.height == 0)
            toWorld.check(p, screenToWorldY(std::int32_t(p), relative),
                          double(p * 600 / m.height + vy));
    }
}

TEST(Conversions, WholeNumbersConvertExactlyInEveryMode) {
    for (const Mode& m : kModes) {
        SCOPED_TRACE(std::to_string(m.width) + " x " + std::to_string(m.height));
        orvex::testing::HeadlessGame game(m.width, m.height, 16);
        expectWholeNumbersExact(m, 0, 0, true);

        auto* world = new PlainWorld(5120, 3840);
        world->setSize(5120, 3840);
        // Wrapping lets the view stand at 4999. Without it the view would stop at 5120 - 800 =
        // 4320, and the check of getViewX below would fail.
        world->setWrap(true, true);
        orvex::activeWorld = world;
        struct View {
            float x, y;
        };
        for (const View& v : {View{0, 0}, View{1234, 567}, View{4999, 3001}}) {
            world->setViewPosition(v.x, v.y);
            ASSERT_EQ(world->getViewX(), v.x);
            ASSERT_EQ(world->getViewY(), v.y);
            expectWholeNumbersExact(m, v.x, v.y, false);
        }
    }
}

TEST(Conversions, InEightHundredBySixHundredAWorldUnitIsAPixel) {
    orvex::testing::HeadlessGame game(800, 600, 16);
    for (std::int32_t p : {29, 57, 230, 55, 5120}) {
        EXPECT_EQ(worldToScreenX(float(p), true), p);
        EXPECT_EQ(worldToScreenY(float(p), true), p);
        EXPECT_EQ(screenToWorldX(p, true), float(p));
        // There and back must end on the same pixel, so a fraction lost in either direction shows
        // here.
        EXPECT_EQ(worldToScreenX(screenToWorldX(p, true), true), p);
    }
}

TEST(Conversions, PositionsApplyTheActiveWorldsView) {
    orvex::testing::HeadlessGame game(800, 600, 16);
    auto* world = new PlainWorld(3200, 2400);
    world->setSize(3200, 2400);
    orvex::activeWorld = world;
    world->setViewPosition(100, 40);
    // Going to the screen takes the view off (150 - 100 = 50); coming back adds it again.
    EXPECT_EQ(worldToScreenX(150, false), 50);
    EXPECT_EQ(screenToWorldX(50, false), 150.0f);
    EXPECT_EQ(worldToScreenY(50, false), 10);
    EXPECT_EQ(screenToWorldY(10, false), 50.0f);
    // Less than a pixel left of the screen still maps to pixel 0.
    EXPECT_EQ(worldToScreenX(99.5f, false), 0);
    // Lengths ignore the view.
    EXPECT_EQ(worldToScreenX(150, true), 150);
}

// With no world the view counts as 0, so false and true give the same result: 64 * 800 / 640 = 80.
TEST(Conversions, WithoutAnActiveWorldPositionsConvertAsLengths) {
    orvex::testing::HeadlessGame game(640, 480, 16);
    ASSERT_EQ(orvex::activeWorld, nullptr);
    EXPECT_EQ(screenToWorldX(64, false), 80.0f);
    EXPECT_EQ(screenToWorldY(48, false), 60.0f);
    EXPECT_EQ(worldToScreenX(80.0f, false), 64);
    EXPECT_EQ(worldToScreenY(60.0f, false), 48);
}

// Casting a float beyond the int32 range is undefined in C++, so such values need handling of
// their own: they end at the nearest limit, and NaN at 0.
TEST(Conversions, FarOffValuesSaturateInsteadOfOverflowing) {
    orvex::testing::HeadlessGame game(800, 600, 16);
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(worldToScreenX(1e20f, true), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(worldToScreenY(-inf, true), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(worldToScreenX(std::numeric_limits<float>::quiet_NaN(), true), 0);
}

class ViewTest : public ::testing::Test {
protected:
    // Built before a test's body and destroyed after it, so a world on the test's stack dies while
    // the game still stands.
    orvex::testing::HeadlessGame game{800, 600, 16};
};

TEST_F(ViewTest, WrappingAxisKeepsTheViewWithinTheWorld) {
    PlainWorld world(1000, 1000);
    world.setSize(1000, 1000);
    world.setWrap(true, true);
    struct Case {
        float in;
        float out;
    };
    // A size is taken off only while the value is above it: 2000 stops at 1000 and 1000 stays,
    // while -1000 comes up to 0. An out of -1 is no position but a mark that selects the range
    // check.
    const Case cases[] = {{2500, 500},  {-300, 700}, {1000, 1000},
                          {2000, 1000}, {-1000, 0},  {1e30f, -1}};
    for (const Case& c : cases) {
        world.setViewPosition(c.in, c.in);
        if (c.out >= 0) {
            EXPECT_EQ(world.getViewX(), c.out) << c.in;
            EXPECT_EQ(world.getViewY(), c.out) << c.in;
        } else {  // far outside: only that it ends inside the world
            EXPECT_GE(world.getViewX(), 0.0f);
            EXPECT_LE(world.getViewX(), 1000.0f);
        }
    }
}

// What stepping by whole sizes in single precision gives.
float steppedView(float value, float size) {
    while (value > size) value = float(double(value) - double(size));
    while (value < 0) value = float(double(value) + double(size));
    // Each step is rounded back to float, so small errors can add up over many steps. The size
    // must be positive and large enough to change the value, or the loops would not end.
    return value;
}

TEST_F(ViewTest, WrappingAxisFarOutStillStepsInSinglePrecision) {
    // Many sizes away, where each step rounds: the remainder taken directly would differ.
    PlainWorld world(1, 1);
    world.setWrap(true, true);
    struct Case {
        float size, in;
    };
    // These take tens of thousands of steps or more: 1e6 / 10.3 is about 97,000.
    const Case cases[] = {{10.3f, 1e6f}, {7.7f, -2e6f}, {1000.3f, 7e7f}, {3.3f, 5e5f}};
    for (const Case& c : cases) {
        world.setSize(c.size, c.size);
        world.setViewPosition(c.in, c.in);
        EXPECT_EQ(world.getViewX(), steppedView(c.in, c.size)) << c.size << " " << c.in;
        // Shows that the cases really tell the two methods apart. fmod keeps the sign of its
        // input, so a negative remainder gets one size added to bring it into the world.
        EXPECT_NE(world.getViewX(),
                  float(std::fmod(double(c.in), double(c.size))) + (c.in < 0 ? c.size : 0.0f));
    }
}

TEST_F(ViewTest, WrappingAxisWithoutAPositiveSizeEndsAtZero) {
    PlainWorld world(800, 600);
    world.setWrap(true, true);
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float width, height, x, y, expectedY;
    };
    // Zero, negative and NaN sizes and infinite positions all end at 0. The last row spoils only
    // the width: its height of 600 is sound, so y stays at 10, which shows that the axes are
    // handled apart.
    const Case cases[] = {{0, 0, 100, 100, 0},
                          {-50, -5, -20, 30, 0},
                          {1000, 1000, inf, -inf, 0},
                          {std::numeric_limits<float>::quiet_NaN(), 600, 10, 10, 10}};
    for (const Case& c : cases) {
        world.setSize(c.width, c.height);
        world.setViewPosition(c.x, c.y);
        EXPECT_EQ(world.getViewX(), 0.0f) << c.width << " " << c.x;
        EXPECT_EQ(world.getViewY(), c.expectedY) << c.height << " " << c.y;
    }
}

TEST_F(ViewTest, NonWrappingAxisStopsOneScreenBeforeTheEdge) {
    // The base pixel size comes from an attached picture, which the world deletes.
    struct PictureWorld : orvex::AbstractWorld {
        explicit PictureWorld(orvex::Picture* p) {
            picture = p;
            ownsPicture = true;
        }
        void draw() override {}
    };
    // Compared again after the inner scope, where the world's destruction must have taken its
    // picture out of the registry.
    const auto picturesBefore = orvex::pictureRegistry.getCount();
    {
        PictureWorld world(new orvex::Picture(3200, 2400));
        world.setSize(3200, 2400);
        EXPECT_EQ(world.getPixelWidth(), 3200u);
        world.setViewPosition(3000, 2000);
        // The limits are 3200 - 800 = 2400 across and 2400 - 600 = 1800 down.
        EXPECT_EQ(world.getViewX(), 2400.0f);
        EXPECT_EQ(world.getViewY(), 1800.0f);
        world.setViewPosition(-50, -1);
        EXPECT_EQ(world.getViewX(), 0.0f);
        EXPECT_EQ(world.getViewY(), 0.0f);
    }
    EXPECT_EQ(orvex::pictureRegistry.getCount(), picturesBefore);

    PlainWorld narrow(500, 400);  // smaller than the screen: the view stays at 0
    narrow.setSize(500, 400);
    narrow.setViewPosition(100, 100);
    EXPECT_EQ(narrow.getViewX(), 0.0f);
    EXPECT_EQ(narrow.getViewY(), 0.0f);
}

// The screen shows 640 of the picture's 5120 pixels, an eighth, which is 800 of the world's 6400
// units: the view stops at 6400 - 800 = 5600.
TEST(ViewLimits, SixFortyModeScalesTheLimitToThePicture) {
    orvex::testing::HeadlessGame game(640, 480, 16);
    PlainWorld world(5120, 3840);  // 80 x 60 blocks of 64 pixels
    world.setSize(6400, 4800);
    world.setViewPosition(9000, 9000);
    EXPECT_EQ(world.getViewX(), 5600.0f);
    EXPECT_EQ(world.getViewY(), 4200.0f);
}

// After the resize the view lies outside the world until it is next placed. The picture is still
// 3200 pixels wide, so a screen covers a quarter of it, and the new limit is 1000 - 250 = 750.
TEST_F(ViewTest, SetSizeDoesNotMoveTheView) {
    PlainWorld world(3200, 2400);
    world.setSize(3200, 2400);
    world.setViewPosition(2000, 1000);
    world.setSize(1000, 1000);
    EXPECT_EQ(world.getViewX(), 2000.0f);
    world.scrollBy(0, 0);  // the next placement clamps to the new size
    EXPECT_EQ(world.getViewX(), 750.0f);
    EXPECT_EQ(world.getViewY(), 750.0f);
}

TEST_F(ViewTest, BackgroundOffsetMapsTheViewOntoThePictureLessOnePixel) {
    PlainWorld world(5120, 3840);
    world.setSize(5120, 3840);
    world.setWrap(true, false);
    world.setViewPosition(2560, 0);
    // Half of the world's width gives half of 5119, not of 5120.
    EXPECT_EQ(world.getBackgroundOffsetX(), 2559.5f);
    EXPECT_EQ(world.getBackgroundOffsetY(), 0.0f);
    world.setViewPosition(4320, 3240);
    // 3240 is the lowest view on this axis. It maps to 3240 / 3840 * 3839, about 3239.2, so 600
    // rows from 3239 still end within the picture's 3840.
    EXPECT_EQ(worldToScreenY(world.getBackgroundOffsetY(), true), 3239);
}

TEST_F(ViewTest, CentreOnStopsFollowingAndScrollByKeepsIt) {
    auto* picture = new orvex::Picture(64, 64);
    auto* image = new orvex::Image(picture, 0, 0, 64, 64);
    auto* world = new PlainWorld(3200, 2400);
    world->setSize(3200, 2400);
    orvex::activeWorld = world;
    auto* sprite = new orvex::Sprite(image, 1000, 500, 0);

    world->followSprite(sprite);
    world->scrollBy(10, 20);
    EXPECT_EQ(world->getFollowedSprite(), sprite);
    EXPECT_EQ(world->getViewX(), 10.0f);
    EXPECT_EQ(world->getViewY(), 20.0f);

    // Centring takes off half a screen, 400 across and 300 down. It also drops the followed
    // sprite, which would otherwise pull the view back at the next frame.
    world->centreOn(1000, 1000);
    EXPECT_EQ(world->getFollowedSprite(), nullptr);
    EXPECT_EQ(world->getViewX(), 600.0f);
    EXPECT_EQ(world->getViewY(), 700.0f);
}

TEST_F(ViewTest, FrameCentresOnTheFollowedSpriteThenDraws) {
    auto* picture = new orvex::Picture(64, 64);
    auto* image = new orvex::Image(picture, 0, 0, 64, 64);
    auto* world = new PlainWorld(3200, 2400);
    world->setSize(3200, 2400);
    orvex::activeWorld = world;
    auto* sprite = new orvex::Sprite(image, 1000, 500, 0);
    // The sprite's position is its top left corner, so the centre of a 64-pixel image lies 32
    // further on. The view then starts half a screen before that: 1032 - 400 = 632.
    EXPECT_EQ(sprite->getCentreX(), 1032.0f);
    EXPECT_EQ(sprite->getCentreY(), 532.0f);

    world->followSprite(sprite);
    world->frame();
    EXPECT_EQ(world->getViewX(), 632.0f);
    EXPECT_EQ(world->getViewY(), 232.0f);
    EXPECT_EQ(world->draws, 1);

    // With nothing to follow, a frame still draws but leaves the view where it was put.
    world->followSprite(nullptr);
    world->setViewPosition(5, 5);
    world->frame();
    EXPECT_EQ(world->getViewX(), 5.0f);
    EXPECT_EQ(world->draws, 2);
}

// These only compute a position: the view is not moved, and the result is not held within the 800
// x 600 world.
TEST_F(ViewTest, ViewCentringSubtractsHalfAScreen) {
    PlainWorld world(800, 600);
    EXPECT_EQ(world.viewXCentredOn(1000), 600.0f);
    EXPECT_EQ(world.viewYCentredOn(1000), 700.0f);
}

}  // namespace
