/*
 * Steps AnimInstance objects through small animations and compares the Image pointers they show,
 * frame by frame. An Animation holds the frames and a default delay; each instance has its own
 * position, delay and countdown, so several can run from one Animation at different speeds.
 * Advancing counts down and moves on when the count reaches zero, while skipTo and rewind move
 * directly. The last tests cover empty animations and how the registry tracks Animation objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Exception.h"
#include "core/Registries.h"
#include "graphics/Image.h"
#include "graphics/Picture.h"
#include "optical/Animation.h"
#include "support/HeadlessGame.h"

using orvex::Animation;
using orvex::AnimInstance;
using orvex::Image;

namespace {

class AnimationTest : public ::testing::Test {
protected:
    // Members are built in the order declared, so the picture exists before the images cut from
    // it. The fixture deletes none of these raw pointers itself.
    orvex::testing::HeadlessGame game{800, 600, 16};
    orvex::Picture* picture = new orvex::Picture(64, 16);
    Image* a = new Image(picture, 0, 0, 16, 16);
    Image* b = new Image(picture, 16, 0, 32, 16);
    Image* c = new Image(picture, 32, 0, 48, 16);

    // Frames A, B, C in bag order (plain add puts each in front).
    Animation* abc(std::uint32_t frameDelay) {
        auto* anim = new Animation;
        anim->add(c);
        anim->add(b);
        anim->add(a);
        // Has to be set before an instance is made, because the instance takes its delay and first
        // countdown from here.
        anim->frameDelay = frameDelay;
        return anim;
    }

    // What getImage shows before each of n advances.
    static std::vector<Image*> play(AnimInstance& instance, int n) {
        std::vector<Image*> shown;
        for (int i = 0; i < n; ++i) {
            // Reading before advancing puts the starting frame first in the result.
            shown.push_back(instance.getImage());
            instance.advance();
        }
        return shown;
    }

    static std::string messageOf(AnimInstance& instance) {
        try {
            instance.getImage();
        } catch (const orvex::Exception& e) {
            return e.getMessage();
        }
        // An empty result means nothing was thrown, so comparing with the expected text also
        // proves that the exception came.
        return "";
    }
};

TEST_F(AnimationTest, EachFrameStaysForTheDelayThenTheFirstFollowsTheLast) {
    Animation* anim = abc(2);
    AnimInstance instance(anim);
    EXPECT_EQ(play(instance, 8), (std::vector<Image*>{a, a, b, b, c, c, a, a}));

    anim->frameDelay = 1;
    AnimInstance quick(anim);
    EXPECT_EQ(play(quick, 4), (std::vector<Image*>{a, b, c, a}));
}

TEST_F(AnimationTest, OrderKeyAddsFramesAtTheBack) {
    auto* anim = new Animation;
    // Both frames share one key value, and b still lands behind a.
    int key = 1;
    anim->add(a, &key);
    anim->add(b, &key);
    anim->add(c);  // plain add: in front
    anim->frameDelay = 1;
    AnimInstance instance(anim);
    EXPECT_EQ(play(instance, 3), (std::vector<Image*>{c, a, b}));
}

TEST_F(AnimationTest, NewDelayTakesEffectWhenTheRunningCountdownEnds) {
    Animation* anim = abc(3);
    AnimInstance instance(anim);
    instance.delay = 1;
    // The countdown was filled with 3 at construction, so A still gets three showings; only the
    // reload after it uses the new delay of 1.
    EXPECT_EQ(instance.countdown, 3u);
    EXPECT_EQ(play(instance, 6), (std::vector<Image*>{a, a, a, b, c, a}));
}

TEST_F(AnimationTest, ZeroDelayHoldsTheFrame) {
    Animation* anim = abc(0);
    AnimInstance instance(anim);
    EXPECT_EQ(play(instance, 5), (std::vector<Image*>{a, a, a, a, a}));
    // The frame changes when a decrement reaches 0. Starting from 0, the first decrement wraps to
    // the top of the unsigned range instead, and five of them leave 2^32 - 5.
    EXPECT_EQ(instance.countdown, 4294967291u);
}

TEST_F(AnimationTest, SkipToCountsFromOneAndWraps) {
    Animation* anim = abc(2);
    struct Case {
        std::uint32_t n;
        Image* expected;
    };
    // The frame is (n - 1) modulo 3, counted from A. 3000000001 gives remainder 0 and 4294967295
    // gives 2; both are beyond the signed 32-bit range, so the arithmetic must stay unsigned.
    const Case cases[] = {{1, a}, {2, b},           {3, c},          {4, a},
                          {5, b}, {3000000001u, a}, {4294967295u, c}};
    for (const Case& k : cases) {
        AnimInstance instance(anim);
        instance.advance();  // countdown 1: skipTo must not reload it
        instance.skipTo(k.n);
        EXPECT_EQ(instance.getImage(), k.expected) << "skipTo " << k.n;
        EXPECT_EQ(instance.countdown, 1u);
    }
}

TEST_F(AnimationTest, SkipToZeroStandsOnTheRootUntilAnAdvance) {
    Animation* anim = abc(1);
    AnimInstance instance(anim);
    instance.skipTo(0);
    EXPECT_EQ(messageOf(instance), "Animation only contains root (dummy) entry (no frames found)");
    // With a delay of 1 a single advance ends the countdown and steps from the root to the first
    // frame.
    instance.advance();
    EXPECT_EQ(instance.getImage(), a);
}

TEST_F(AnimationTest, RewindGoesBackToTheFirstFrameWithAFullCountdown) {
    Animation* anim = abc(2);
    AnimInstance instance(anim);
    play(instance, 3);  // on B, one advance left
    instance.delay = 5;
    instance.rewind();
    EXPECT_EQ(instance.getImage(), a);
    // The refill comes from the instance's own delay, not from the 2 still set in the Animation.
    EXPECT_EQ(instance.countdown, 5u);
}

TEST_F(AnimationTest, SingleFrameAlwaysShowsIt) {
    auto* anim = new Animation;
    anim->add(b);
    anim->frameDelay = 1;
    AnimInstance instance(anim);
    EXPECT_EQ(play(instance, 4), (std::vector<Image*>{b, b, b, b}));
    instance.skipTo(7);
    EXPECT_EQ(instance.getImage(), b);
}

TEST_F(AnimationTest, EmptyAnimationMakesInstancesThatThrowWhenAsked) {
    auto* anim = new Animation;
    anim->frameDelay = 2;
    orvex::IOptical* optical = anim->createInstance();
    ASSERT_NE(optical, nullptr);
    auto* instance = dynamic_cast<AnimInstance*>(optical);
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->getAnimation(), anim);
    EXPECT_EQ(instance->delay, 2u);
    // With a delay of 2 the second advance ends the countdown, so stepping on with no frames is
    // exercised too and must not throw; only getImage does.
    for (int i = 0; i < 3; ++i) instance->advance();
    instance->skipTo(4);
    EXPECT_EQ(messageOf(*instance), "Animation only contains root (dummy) entry (no frames found)");
    EXPECT_TRUE(optical->queryInterface("IOptical"));
    EXPECT_FALSE(optical->queryInterface("IAngular"));
    // The caller owns what createInstance returns.
    delete optical;
}

TEST_F(AnimationTest, LivesInTheRegistryAndLeavesItsFramesAlone) {
    const auto animationsBefore = orvex::animationRegistry.getCount();
    const auto imagesBefore = orvex::imageRegistry.getCount();
    Animation* anim = abc(1);
    EXPECT_EQ(orvex::animationRegistry.getCount(), animationsBefore + 1);
    // The newest animation stands at the front of the registry.
    EXPECT_EQ(orvex::animationRegistry.first()->item, anim);
    delete anim;
    EXPECT_EQ(orvex::animationRegistry.getCount(), animationsBefore);
    EXPECT_EQ(orvex::imageRegistry.getCount(), imagesBefore);
}

TEST_F(AnimationTest, ShutdownDestroysRemainingAnimations) {
    // The returned pointers are dropped on purpose: the registry alone must be enough to find and
    // destroy both.
    abc(1);
    abc(2);
    orvex::testing::CapturedOutput quiet;
    orvex::destroyRemainingObjects();
    EXPECT_EQ(orvex::animationRegistry.getCount(), 0);
}

}  // namespace
