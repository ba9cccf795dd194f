// Sprite collision: the bounds and pixel stages, wrap placements, the scratch areas and
// their growth, and the asymmetry of the question.
#include <string>

#include "SpriteFixture.h"
#include "core/Exception.h"
#include "core/Game.h"
#include "support/ReadBack.h"

namespace sprite_test {
namespace {

using orvex::testing::countOf;
using orvex::testing::lines;

const char* const kGrowthLine =
    "Temp testing area for collisions not big enough - allocating new block....";

struct SolidCase {
    int distance;
    bool bounds;
    bool hit;
};

class SolidSquares : public SpriteTest, public ::testing::WithParamInterface<SolidCase> {};

TEST_P(SolidSquares, TouchingRectanglesPassTheBoundsButShareNoPixel) {
    const SolidCase& c = GetParam();
    Image* square = solidImage(64, 64);
    Sprite first(square, 100, 100, 0);
    Sprite second(square, float(100 + c.distance), 100, 0);
    EXPECT_EQ(first.boundsOverlap(square, second.getX(), second.getY(), 16), c.bounds)
        << c.distance;
    EXPECT_EQ(first.collidesWith(&second), c.hit) << c.distance;
    EXPECT_EQ(second.collidesWith(&first), c.hit) << c.distance;
}

INSTANTIATE_TEST_SUITE_P(Cases, SolidSquares,
                         ::testing::Values(SolidCase{63, true, true}, SolidCase{64, true, false},
                                           SolidCase{65, false, false}, SolidCase{0, true, true},
                                           SolidCase{-63, true, true},
                                           SolidCase{-64, true, false}));

// Side by side at every whole position of one world width (and one height), across the
// wrap seam too: sprites that touch never collide, one pixel closer they always do. When
// positions were converted by dividing first, some whole positions came out a pixel low
// and touching squares were reported as colliding there.
TEST(TouchingSprites, NeverCollideAtAnyWholePosition) {
    struct Mode {
        int width, height;
    };
    for (const Mode& m : {Mode{800, 600}, Mode{640, 480}}) {
        SCOPED_TRACE(std::to_string(m.width) + " x " + std::to_string(m.height));
        orvex::testing::HeadlessGame game(m.width, m.height, 16);
        orvex::activeWorld = new TestWorld(5120, 3840, true, true);
        Image* square = solidImage(64, 64);
        const float side = orvex::screenToWorldX(64, true), down = orvex::screenToWorldY(64, true);
        const float nearer = orvex::screenToWorldX(63, true);
        Sprite first(square, 0, 100, 0), second(square, 0, 100, 0);
        int collided = 0, missed = 0;
        for (int x = 0; x <= 5120; ++x) {
            first.setPosition(float(x), 100);
            second.setPosition(float(x) + side, 100);
            if (first.collidesWith(&second)) ++collided;
            second.setPosition(float(x) + nearer, 100);
            if (!first.collidesWith(&second)) ++missed;
        }
        const float nearerDown = orvex::screenToWorldY(63, true);
        for (int y = 0; y <= 3840; ++y) {
            first.setPosition(100, float(y));
            second.setPosition(100, float(y) + down);
            if (first.collidesWith(&second)) ++collided;
            second.setPosition(100, float(y) + nearerDown);
            if (!first.collidesWith(&second)) ++missed;
        }
        EXPECT_EQ(collided, 0) << "positions where touching squares collided";
        EXPECT_EQ(missed, 0) << "positions where overlapping squares did not";
    }
}

TEST_F(SpriteTest, OverlapOfTransparentPartsOnlyIsNoHit) {
    // Solid left halves: the right half of the first lies over the left... of nothing.
    Image* leftHalf = makeImage(64, 64, [](int x, int) { return x < 32; });
    Sprite first(leftHalf, 100, 100, 0);
    EXPECT_TRUE(first.boundsOverlap(leftHalf, 132, 100, 16));
    EXPECT_FALSE(first.collidesWithImage(leftHalf, 132, 100));  // first's 132..163 is clear
    EXPECT_TRUE(first.collidesWithImage(leftHalf, 131, 100));   // column 131 is solid in both
}

TEST_F(SpriteTest, WrapPlacementFindsTheHitAcrossTheSeam) {
    useWorld(1000, 600, true, false);
    Image* square = solidImage(64, 64);
    Sprite sprite(square, 980, 100, 0);
    EXPECT_FALSE(sprite.boundsOverlap(square, 20, 100, 16));
    EXPECT_TRUE(sprite.boundsOverlap(square, 20, 100, 8));
    EXPECT_TRUE(sprite.pixelsOverlap(square, 20, 100, 8));
    EXPECT_FALSE(sprite.boundsOverlap(square, 20, 100, 2));
    EXPECT_TRUE(sprite.collidesWithImage(square, 20, 100));

    useWorld(1000, 600, false, false);
    EXPECT_FALSE(sprite.collidesWithImage(square, 20, 100));
}

TEST_F(SpriteTest, VerticalAndDiagonalPlacementsOnAWorldWrappingBothWays) {
    useWorld(1000, 1000, true, true);
    Image* square = solidImage(64, 64);
    Sprite sprite(square, 980, 980, 0);
    EXPECT_TRUE(sprite.collidesWithImage(square, 20, 20));   // up and left
    EXPECT_TRUE(sprite.collidesWithImage(square, 980, 20));  // up
    EXPECT_FALSE(sprite.collidesWithImage(square, 500, 20));
}

TEST_F(SpriteTest, ShipAgainstAsteroidFitsTheInitialAreas) {
    Image* ship = roundImage(120, 90);
    Image* asteroid = roundImage(79, 59);
    Sprite sprite(ship, 0, 0, 0);
    void* area1 = orvex::collisionTestArea1;
    orvex::testing::CapturedOutput output;
    EXPECT_TRUE(sprite.collidesWithImage(asteroid, 80, 20));
    EXPECT_EQ(orvex::collisionTestAreaSize, 32000);
    EXPECT_EQ(orvex::collisionTestArea1, area1);
    EXPECT_EQ(countOf(lines(output.stderrText()), kGrowthLine), 0);
    // The round shapes miss each other where only their boxes' corners meet.
    EXPECT_TRUE(sprite.boundsOverlap(asteroid, 110, 80, 16));
    EXPECT_FALSE(sprite.collidesWithImage(asteroid, 110, 80));
}

TEST_F(SpriteTest, LargeUnionBoxGrowsTheAreasOnce) {
    Image* big = solidImage(500, 500);
    Sprite sprite(big, 0, 0, 0);
    orvex::testing::CapturedOutput output;
    // Touching at a corner: a 1000 x 1000 union, 32 words a row.
    EXPECT_FALSE(sprite.collidesWithImage(big, 500, 500));
    EXPECT_EQ(orvex::collisionTestAreaSize, 128000);
    EXPECT_EQ(countOf(lines(output.stderrText()), kGrowthLine), 1);
    EXPECT_NE(orvex::collisionTestArea1, nullptr);
    EXPECT_NE(orvex::collisionTestArea2, nullptr);

    EXPECT_TRUE(sprite.collidesWithImage(big, 499, 499));
    EXPECT_TRUE(sprite.collidesWithImage(big, 100, 100));
    EXPECT_EQ(orvex::collisionTestAreaSize, 128000);
    EXPECT_EQ(countOf(lines(output.stderrText()), kGrowthLine), 1);
}

TEST_F(SpriteTest, UnionTooLargeToAllocateFailsWithAMessageAndKeepsTheAreas) {
    Image* small = solidImage(8, 8);
    Sprite sprite(small, 0, 0, 0);
    void* area1 = orvex::collisionTestArea1;
    void* area2 = orvex::collisionTestArea2;
    orvex::testing::CapturedOutput output;
    try {
        sprite.pixelsOverlap(small, 3.0e6f, 3.0e6f, 16);
        FAIL() << "no exception";
    } catch (const orvex::Exception& e) {
        EXPECT_STREQ(e.getMessage(), "Unable to allocate memory for collision testing.");
    }
    EXPECT_EQ(orvex::collisionTestArea1, area1);
    EXPECT_EQ(orvex::collisionTestArea2, area2);
    EXPECT_EQ(orvex::collisionTestAreaSize, 32000);
    EXPECT_TRUE(sprite.collidesWithImage(small, 4, 4));  // still usable
}

TEST_F(SpriteTest, AreasFreedAtShutdownAreMadeAgainWhenNeeded) {
    std::free(orvex::collisionTestArea1);
    std::free(orvex::collisionTestArea2);
    orvex::collisionTestArea1 = orvex::collisionTestArea2 = nullptr;
    orvex::collisionTestAreaSize = 0;
    Image* square = solidImage(16, 16);
    Sprite sprite(square, 0, 0, 0);
    orvex::testing::CapturedOutput output;
    EXPECT_TRUE(sprite.collidesWithImage(square, 8, 8));
    EXPECT_NE(orvex::collisionTestArea1, nullptr);
    EXPECT_GT(orvex::collisionTestAreaSize, 0);
}

TEST_F(SpriteTest, TheAskedSpriteUsesItsConstructionSizeTheOtherItsCurrentImage) {
    Image* small = solidImage(10, 10);
    Image* large = solidImage(64, 64);
    CountingOptical growing(small);
    Sprite grown(&growing, 0, 0, 0);  // takes 10 x 10
    growing.image = large;            // now shows 64 x 64
    Sprite other(small, 40, 40, 0);
    EXPECT_FALSE(grown.collidesWith(&other));  // its box is still 10 x 10
    EXPECT_TRUE(other.collidesWith(&grown));   // sees the 64 x 64 image
    // The larger mask is cut at the union box rather than written past it.
    EXPECT_TRUE(grown.collidesWithImage(small, 5, 5));
    EXPECT_FALSE(grown.collidesWithImage(small, 11, 0));
}

}  // namespace
}  // namespace sprite_test
