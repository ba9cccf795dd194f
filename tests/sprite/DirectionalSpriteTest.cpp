// Directional sprites: whose angle they use, speed changes and movement along the facing.
#include "SpriteFixture.h"
#include "optical/Animation.h"
#include "optical/DirectionalImage.h"
#include "sprite/DirectionalSprite.h"

namespace sprite_test {
namespace {

using orvex::DirectionalSprite;

class DirectionalSpriteTest : public SpriteTest {
protected:
    // Four views, up, right, down, left, of different widths so that each is known.
    orvex::DirectionalImage* fourViews() {
        // The caller's sprite gets the template, while view_ keeps the four images so that a test
        // can compare getImage() by pointer. A second call would overwrite view_, so each test
        // calls this once.
        auto* views = new orvex::DirectionalImage;
        for (int i = 0; i < 4; ++i) {
            Image* view = solidImage(10 + i, 10);
            views->add(view, view);
            view_[i] = view;
        }
        return views;
    }
    Image* view_[4] = {};
};

TEST_F(DirectionalSpriteTest, TurningTheSpriteTurnsItsDirectionalImage) {
    DirectionalSprite sprite(fourViews(), 100, 100, 0);
    EXPECT_TRUE(sprite.usesOpticalAngle());
    EXPECT_EQ(sprite.getImage(), view_[0]);
    // Four views share the full turn, a quarter each, so 90 degrees selects index 1.
    sprite.setAngle(90);
    EXPECT_EQ(sprite.getImage(), view_[1]);
    EXPECT_NEAR(sprite.getAngle(), 90, 1e-3);
    // The angle must have reached the sprite's own optical object, not just a number held in the
    // sprite, so it is read back from there.
    auto* instance = dynamic_cast<orvex::IAngular*>(sprite.getOptical());
    ASSERT_NE(instance, nullptr);
    EXPECT_NEAR(instance->getAngle(), 90, 1e-3);
    // rotate() adds to the current angle: 90 + 90 = 180, which is index 2.
    sprite.rotate(90);
    EXPECT_EQ(sprite.getImage(), view_[2]);
}

TEST_F(DirectionalSpriteTest, AnimatedSpriteKeepsItsOwnAngle) {
    auto* animation = new orvex::Animation;
    Image* a = solidImage(8, 8);
    Image* b = solidImage(9, 9);
    animation->add(a, a);
    animation->add(b, b);
    // An animation has no angle to borrow, so the sprite has to store one itself.
    DirectionalSprite sprite(animation, 0, 0, 0);
    EXPECT_FALSE(sprite.usesOpticalAngle());
    sprite.setAngle(90);
    EXPECT_NEAR(sprite.getAngle(), 90, 1e-3);
    // Turning must not pick another frame. No frame() has run, so the animation still shows its
    // first image.
    EXPECT_EQ(sprite.getImage(), a);
    // The angle object answers with itself, so following getAngleObject() ends after one step.
    EXPECT_EQ(sprite.getAngleObject()->getAngleObject(), sprite.getAngleObject());
}

// Interface names match whatever their case. The sprite holds an optical object but does not claim
// to be one.
TEST_F(DirectionalSpriteTest, AnswersOnlyToIAngular) {
    DirectionalSprite sprite(fourViews(), 0, 0, 0);
    EXPECT_TRUE(sprite.queryInterface("IAngular"));
    EXPECT_TRUE(sprite.queryInterface("iangular"));
    EXPECT_FALSE(sprite.queryInterface("IOptical"));
}

// The amount is a size without direction: it is positive even when the speed is negative.
struct SpeedCase {
    float speed, amount, expected;
};

class Deceleration : public DirectionalSpriteTest,
                     public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(Deceleration, MovesTowardsZeroWithoutCrossingIt) {
    const SpeedCase& c = GetParam();
    DirectionalSprite sprite(fourViews(), 0, 0, 0);
    sprite.setSpeed(c.speed);
    sprite.decelerate(c.amount);
    EXPECT_FLOAT_EQ(sprite.getSpeed(), c.expected) << c.speed << " by " << c.amount;
}

// 10 by 4 leaves 6 and -10 by 4 leaves -6, but 3 by 4 stops at 0 instead of reaching -1. The last
// two cases land on zero exactly from either side.
INSTANTIATE_TEST_SUITE_P(Cases, Deceleration,
                         ::testing::Values(SpeedCase{10, 4, 6}, SpeedCase{3, 4, 0},
                                           SpeedCase{-3, 4, 0}, SpeedCase{-10, 4, -6},
                                           SpeedCase{4, 4, 0}, SpeedCase{-4, 4, 0}));

TEST_F(DirectionalSpriteTest, AccelerateHasNoLimitAndStopZeroes) {
    DirectionalSprite sprite(fourViews(), 0, 0, 0);
    // 100 steps of 1000 add up to 100000, and every partial sum is exact in a float.
    for (int i = 0; i < 100; ++i) sprite.accelerate(1000);
    EXPECT_FLOAT_EQ(sprite.getSpeed(), 100000);
    sprite.stop();
    EXPECT_FLOAT_EQ(sprite.getSpeed(), 0);
}

struct MoveCase {
    const char* name;
    float angle, speed, startX, expectedX, expectedY;
};

class Movement : public DirectionalSpriteTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(Movement, OneFrameMovesSpeedAlongTheFacingThroughTheWrap) {
    const MoveCase& c = GetParam();
    useWorld(1000, 1000, true, true);
    DirectionalSprite sprite(fourViews(), c.startX, 100, 0);
    sprite.setAngle(c.angle);
    sprite.setSpeed(c.speed);
    sprite.frame();
    // The tolerance absorbs the rounding of sine and cosine, which are rarely exact at quarter
    // turns.
    EXPECT_NEAR(sprite.getX(), c.expectedX, 0.02) << c.name;
    EXPECT_NEAR(sprite.getY(), c.expectedY, 0.02) << c.name;
}

// Angle 0 faces up, where y gets smaller, and angles grow clockwise. A negative speed moves
// backwards without changing the facing. In the seam case 995 + 10 = 1005, which wraps to 5 in a
// world 1000 wide.
INSTANTIATE_TEST_SUITE_P(Cases, Movement,
                         ::testing::Values(MoveCase{"up", 0, 5, 100, 100, 95},
                                           MoveCase{"right", 90, 5, 100, 105, 100},
                                           MoveCase{"down, backwards", 0, -5, 100, 100, 105},
                                           MoveCase{"left", 270, 5, 100, 95, 100},
                                           MoveCase{"across the seam", 90, 10, 995, 5, 100}));

TEST_F(DirectionalSpriteTest, StandingStillDoesNotRewriteThePosition) {
    DirectionalSprite sprite(fourViews(), 700, 100, 0);
    // Setting the clamp fields moves nothing by itself, so the sprite can stand at 700, outside
    // its range of 0 to 500, until something sets its position.
    sprite.clampX = true;
    sprite.minX = 0;
    sprite.maxX = 500;
    sprite.frame();
    EXPECT_FLOAT_EQ(sprite.getX(), 700);  // a move would have clamped it
    // With a speed of 1 to the right the move asks for 701, and setting that position applies the
    // clamp.
    sprite.setSpeed(1);
    sprite.setAngle(90);
    sprite.frame();
    EXPECT_FLOAT_EQ(sprite.getX(), 500);
}

}  // namespace
}  // namespace sprite_test
