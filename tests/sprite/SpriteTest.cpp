// Sprites: registry placement, position rules, centre, drawing with wrap copies, flags and
// ownership of the optical object.
#include <vector>

#include "SpriteFixture.h"
#include "optical/Animation.h"

namespace sprite_test {
namespace {

using orvex::spriteRegistry;

// The zero-order sprite is made third yet must sit at index 0, ahead of the two already
// registered, while orders 1, 2 and 5 follow it in that sequence. Drawing walks the registry from
// the front, so a later entry paints over an earlier one.
TEST_F(SpriteTest, OrderZeroGoesInFrontAndNonZeroBehindAndTheyDrawInThatOrder) {
    // Three sprites on one spot, each of its own colour: the last in the registry wins.
    auto colouredImage = [](orvex::platform::ColorRef colour) {
        return solidImage(10, 10, colour);
    };
    const auto red = orvex::platform::rgb(255, 0, 0);
    const auto green = orvex::platform::rgb(0, 255, 0);
    const auto blue = orvex::platform::rgb(0, 0, 255);
    auto* first = new Sprite(colouredImage(red), 50, 50, 1);
    auto* second = new Sprite(colouredImage(green), 50, 50, 2);
    auto* front = new Sprite(colouredImage(blue), 50, 50, 0);
    auto* back = new Sprite(colouredImage(red), 55, 55, 5);

    // The count is asserted, not just expected, so that the getAt calls below are not reached with
    // too few entries.
    ASSERT_EQ(spriteRegistry.getCount(), 4);
    EXPECT_EQ(spriteRegistry.getAt(0), front);
    EXPECT_EQ(spriteRegistry.getAt(1), first);
    EXPECT_EQ(spriteRegistry.getAt(2), second);
    EXPECT_EQ(spriteRegistry.getAt(3), back);

    clearBackBuffer();
    // The walk stops on reaching getRoot(), which marks the end of the list and is not itself
    // drawn.
    for (auto* node = spriteRegistry.first(); node != spriteRegistry.getRoot(); node = node->next)
        node->item->frame();
    // The three sprites at 50 cover pixels 50 to 59 and the one at 55 covers 55 to 64, so 52 is
    // shared by three sprites and 57 by all four.
    EXPECT_EQ(backBufferPixel(52, 52), green);  // second over first over front
    EXPECT_EQ(backBufferPixel(57, 57), red);    // back over everything
}

// One coordinate rule, stated without naming an axis: worldSize, wraps and clamp apply to
// whichever axis is being tested, given goes into the setter and expected is what the getter must
// return.
struct PositionCase {
    const char* name;
    float worldSize;
    bool wraps;
    bool clamp;
    float given;
    float expected;
};

class SpritePosition : public SpriteTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(SpritePosition, ClampsThenWrapsOnBothAxes) {
    const PositionCase& c = GetParam();
    Image* image = solidImage(8, 8);
    // Each case runs once per axis. The axis not under test gets a plain size of 800 or 600 and no
    // wrapping, so only the tested setter can account for the result.
    for (int axis = 0; axis < 2; ++axis) {
        useWorld(axis == 0 ? c.worldSize : 800, axis == 1 ? c.worldSize : 600, axis == 0 && c.wraps,
                 axis == 1 && c.wraps);
        // The sprite lives for one pass of the loop, so it is gone before useWorld sets up the
        // next world. The limits are set after construction and take effect on the setX or setY
        // call.
        Sprite sprite(image, 0, 0, 0);
        if (axis == 0) {
            sprite.clampX = c.clamp;
            sprite.minX = 0;
            sprite.maxX = 500;
            sprite.setX(c.given);
            EXPECT_FLOAT_EQ(sprite.getX(), c.expected) << c.name << " on x";
        } else {
            sprite.clampY = c.clamp;
            sprite.minY = 0;
            sprite.maxY = 500;
            sprite.setY(c.given);
            EXPECT_FLOAT_EQ(sprite.getY(), c.expected) << c.name << " on y";
        }
    }
}

// The order of the two rules shows in "clamped, then wrapped": 700 clamps to 500, then 500 - 400
// gives 100, whereas wrapping first would give 300. Going back several sizes takes one call: -2010
// + 3 * 1000 = 990. A coordinate equal to the size is kept, so the wrapped range includes its
// upper end, and a size of zero or less turns wrapping off.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpritePosition,
    ::testing::Values(PositionCase{"past the far edge", 1000, true, false, 1250, 250},
                      PositionCase{"before the origin", 1000, true, false, -10, 990},
                      PositionCase{"several sizes back", 1000, true, false, -2010, 990},
                      PositionCase{"exactly the size", 1000, true, false, 1000, 1000},
                      PositionCase{"no wrap keeps it", 1000, false, false, -10, -10},
                      PositionCase{"clamped to the maximum", 1000, false, true, 700, 500},
                      PositionCase{"clamped to the minimum", 1000, false, true, -20, 0},
                      PositionCase{"clamped, then wrapped", 400, true, true, 700, 100},
                      PositionCase{"zero-sized wrapping world", 0, true, false, -10, -10},
                      PositionCase{"negative-sized wrapping world", -5, true, false, 1250, 1250}));

// Floats near 1e12 are 65536 apart, so adding 1000 to one rounds back to the same value, and a
// wrap that stepped one world size at a time would never finish. Only the range is checked, with
// 1000 itself allowed as in the cases above.
TEST_F(SpriteTest, WrapOfAHugeCoordinateEndsInsideTheWorld) {
    useWorld(1000, 1000, true, true);
    Sprite sprite(solidImage(8, 8), -1.0e12f, 3.0e15f, 0);
    EXPECT_GE(sprite.getX(), 0);
    EXPECT_LE(sprite.getX(), 1000);
    EXPECT_GE(sprite.getY(), 0);
    EXPECT_LE(sprite.getY(), 1000);
}

// The constructor itself applies the wrap: 1250 becomes 250 in a world 1000 wide. On y the world
// does not wrap, so 700 stays although the height is 600.
TEST_F(SpriteTest, ConstructionWrapsButDoesNotClamp) {
    useWorld(1000, 600, true, false);
    Sprite sprite(solidImage(8, 8), 1250, 700, 0);
    EXPECT_FLOAT_EQ(sprite.getX(), 250);
    EXPECT_FLOAT_EQ(sprite.getY(), 700);
}

// The pointer is cleared along with the delete because sprites consult activeWorld. With it null,
// coordinates stay as given, and updating and collision must still work.
TEST_F(SpriteTest, WorksWithoutAnActiveWorld) {
    delete orvex::activeWorld;
    orvex::activeWorld = nullptr;
    Image* image = solidImage(8, 8);
    Sprite sprite(image, -10, 1250, 0);
    EXPECT_FLOAT_EQ(sprite.getX(), -10);
    EXPECT_FLOAT_EQ(sprite.getY(), 1250);
    sprite.update(nullptr);
    EXPECT_FALSE(sprite.collidesWithImage(image, 500, 500));
    // The 8 x 8 image is offset from the sprite by 5 on both axes, so they share a 3 x 3 corner.
    EXPECT_TRUE(sprite.collidesWithImage(image, -5, 1255));
}

// Odd sizes show the integer halving: 79 / 2 is 39, giving 139, and 59 / 2 is 29, giving 229.
// Halving as floats would give 139.5 and 229.5.
TEST_F(SpriteTest, CentreUsesTheConstructionSizeHalvedDown) {
    Sprite sprite(solidImage(79, 59), 100, 200, 0);
    EXPECT_EQ(sprite.getWidth(), 79u);
    EXPECT_EQ(sprite.getHeight(), 59u);
    EXPECT_FLOAT_EQ(sprite.getCentreX(), 139);
    EXPECT_FLOAT_EQ(sprite.getCentreY(), 229);
}

// draws is the number of image requests expected from a single frame(), wrap copies included.
struct DrawCase {
    const char* name;
    bool wrapsX, wrapsY, visible;
    int draws;
};

class SpriteDrawing : public SpriteTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(SpriteDrawing, DrawsOnceWithAWrapCopyEachSideAndAlwaysAdvances) {
    const DrawCase& c = GetParam();
    useWorld(1000, 1000, c.wrapsX, c.wrapsY);
    CountingOptical optical(solidImage(16, 16));
    Sprite sprite(&optical, 100, 100, 0);
    sprite.visible = c.visible;
    // Construction already asked the optical object for its image to learn the size, so the count
    // restarts here to cover frame() alone.
    optical.imageRequests = 0;
    sprite.frame();
    EXPECT_EQ(optical.imageRequests, c.draws) << c.name;
    // The advance is expected once however many copies are drawn, and also when the sprite is
    // invisible, so hiding a sprite does not freeze its animation.
    EXPECT_EQ(optical.advances, 1) << c.name;
}

// Each wrapping axis triples the positions, one copy on either side of the original: 3 for one
// axis, 3 * 3 = 9 for both.
INSTANTIATE_TEST_SUITE_P(Cases, SpriteDrawing,
                         ::testing::Values(DrawCase{"no wrap", false, false, true, 1},
                                           DrawCase{"wraps across", true, false, true, 3},
                                           DrawCase{"wraps down", false, true, true, 3},
                                           DrawCase{"wraps both ways", true, true, true, 9},
                                           DrawCase{"invisible", true, true, false, 0}));

// The copies land at 100 + 400 = 500 across and 100 + 300 = 400 down. Those to the left and above
// start at -300 and -200, outside the buffer, so four of the nine are visible.
TEST_F(SpriteTest, WrapCopiesLandOneWorldSizeAway) {
    // A world smaller than the screen shows the copies to the right and below.
    useWorld(400, 300, true, true);
    Sprite sprite(solidImage(10, 10), 100, 100, 0);
    clearBackBuffer();
    sprite.frame();
    for (auto [x, y] :
         std::vector<std::pair<int, int>>{{105, 105}, {505, 105}, {105, 405}, {505, 405}})
        EXPECT_NE(backBufferPixel(x, y), 0u) << x << "," << y;
    // These points lie half a world size away from a drawn copy, where nothing may appear.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{305, 105}, {105, 255}, {705, 105}})
        EXPECT_EQ(backBufferPixel(x, y), 0u) << x << "," << y;
}

TEST_F(SpriteTest, MovingOneUnitAFrameMovesOnePixelAFrame) {
    // In an 800 x 600 mode every whole position is its own pixel, whatever the view: the
    // sprite never stalls for a frame and then jumps two pixels.
    useWorld(3200, 2400, false, false);
    orvex::activeWorld->setViewPosition(1000, 500);
    // Moves itself in update(), as a game's sprite would, so frame() runs movement and drawing
    // together.
    struct Walker : Sprite {
        using Sprite::Sprite;
        float dx = 0, dy = 0;
        void update(orvex::OrvexGame* game) override {
            setPosition(getX() + dx, getY() + dy);
            Sprite::update(game);
        }
    };
    struct Case {
        const char* name;
        float dx, dy;
        int frames;
    };
    for (const Case& c : {Case{"across", 1, 0, 799}, Case{"down", 0, 1, 599}}) {
        // Starting one step short of the view's corner makes the first frame() bring the sprite to
        // pixel 0: 999 + 1 - 1000 = 0. From then on the frame number is the expected pixel, up to
        // 799 across or 599 down.
        Walker walker(solidImage(1, 1), 1000 - c.dx, 500 - c.dy, 0);
        walker.dx = c.dx;
        walker.dy = c.dy;
        clearBackBuffer();
        int strayFrames = 0;
        for (int frame = 0; frame <= c.frames; ++frame) {
            walker.frame();
            const int x = c.dx != 0 ? frame : 0, y = c.dy != 0 ? frame : 0;
            if (backBufferPixel(x, y) == 0) ++strayFrames;
            orvex::platform::DeviceContext* dc = nullptr;
            ASSERT_EQ(orvex::backBuffer->getDC(&dc), orvex::platform::kOk);
            dc->setPixel(x, y, 0);
            orvex::backBuffer->releaseDC(dc);
        }
        EXPECT_EQ(strayFrames, 0) << c.name << ": frames where the sprite was not one pixel on";
    }
}

// Image requests stand in for draws here: had endFrame drawn the inactive sprite, its count would
// have risen above the one made during construction.
TEST_F(SpriteTest, InactiveSpriteIsNeitherRunNorAnimatedByTheEngine) {
    CountingOptical running(solidImage(8, 8));
    CountingOptical resting(solidImage(8, 8));
    Sprite active(&running, 10, 10, 0);
    Sprite inactive(&resting, 30, 10, 0);
    inactive.active = false;
    orvex::endFrame();
    EXPECT_EQ(running.advances, 1);
    EXPECT_EQ(resting.advances, 0);
    EXPECT_EQ(resting.imageRequests, 1);  // only to take its size
}

// A sprite made from a template holds the instance the template produced, not the template, and
// destroys that instance with itself. A plain image is shared, so it must stay registered and
// usable after its sprite is gone.
TEST_F(SpriteTest, DeletingASpriteDeletesOnlyAnInstanceItMade) {
    Image* image = solidImage(8, 8);
    CountingTemplate source(image);
    auto* fromTemplate = new Sprite(&source, 0, 0, 0);
    auto* fromImage = new Sprite(image, 0, 0, 3);
    ASSERT_EQ(fromTemplate->getOptical(), source.last);
    const int images = orvex::imageRegistry.getCount();

    delete fromTemplate;
    EXPECT_EQ(source.destroyed, 1);
    delete fromImage;
    EXPECT_EQ(orvex::imageRegistry.getCount(), images);
    EXPECT_EQ(image->getWidth(), 8);
    EXPECT_EQ(spriteRegistry.getCount(), 0);
}

// A single frame() moves the animation on from a to b. The reported width stays 8 although b is 12
// wide, because the size is taken once, at construction.
TEST_F(SpriteTest, AnimationInstanceIsOwnedAndAdvancedBySprite) {
    auto* animation = new orvex::Animation;
    Image* a = solidImage(8, 8);
    Image* b = solidImage(12, 12);
    animation->add(a, a);
    animation->add(b, b);
    auto* sprite = new Sprite(animation, 0, 0, 0);
    EXPECT_EQ(sprite->getImage(), a);
    sprite->frame();
    EXPECT_EQ(sprite->getImage(), b);
    EXPECT_EQ(sprite->getWidth(), 8u);  // the first frame's size stays
    delete sprite;
    EXPECT_EQ(spriteRegistry.getCount(), 0);
}

// When a constructor throws, the object's destructor does not run, so nothing would later take a
// half-built sprite out of the registry.
TEST_F(SpriteTest, EmptyAnimationFailsConstructionWithoutLeavingASprite) {
    auto* animation = new orvex::Animation;
    EXPECT_THROW(Sprite(animation, 0, 0, 0), orvex::Exception);
    EXPECT_EQ(spriteRegistry.getCount(), 0);
}

// The exception leaves a destructor, which works only if that destructor is declared able to
// throw; otherwise the program would terminate before reaching the catch. The message is compared
// character for character.
TEST_F(SpriteTest, DeletingASpriteMissingFromTheRegistryThrows) {
    auto* sprite = new Sprite(solidImage(8, 8), 0, 0, 0);
    spriteRegistry.remove(sprite);
    try {
        delete sprite;
        FAIL() << "no exception";
    } catch (const orvex::Exception& e) {
        EXPECT_STREQ(e.getMessage(), "Item to delete not present in teabag.");
    }
}

}  // namespace
}  // namespace sprite_test
