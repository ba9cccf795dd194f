/*
 * Follows shots, sparks and explosions through whole frames: how long they live, what they do to
 * asteroids they touch, and which image they show. Each test first moves the demo's own asteroids
 * away, then places its sprites by hand and lets runFrame do the updates and collisions. Results
 * are read from the sprite registry and from the game's list of floaters.
 */
#include <functional>

#include "DemoFixture.h"

namespace asteroids::testing {
namespace {

class ParticleTest : public DemoTest {
protected:
    // Frames until no sprite of class S is left (at most `limit`).
    template <class S>
    int framesUntilGone(int limit = 200) {
        // The count includes the frame that removes the last sprite, and is 0 if there was none. A
        // sprite that never goes yields the limit, which differs from each expected lifetime and
        // so fails the test instead of hanging it.
        int frames = 0;
        while (countSprites<S>() > 0 && frames < limit) {
            runFrame();
            ++frames;
        }
        return frames;
    }

    // Two asteroids side by side, far from the ship; returns them (added last = first).
    std::pair<Floater*, Floater*> twoAsteroids() {
        // Call this after clearTheSky, which moves every asteroid in the list and would take these
        // two along.
        Floater* a = new Floater(game->asteroidAnimation, 3000, 2000, 0);
        Floater* b = new Floater(game->asteroidAnimation, 3010, 2000, 0);
        game->floaters.add(a);
        game->floaters.add(b);
        return {a, b};
    }

    // Compares addresses only and never reads through f, so it can be asked about an asteroid that
    // a frame has already destroyed.
    bool inPlay(Floater* f) {
        for (auto* n = game->floaters.first(); n != game->floaters.getRoot(); n = n->next)
            if (n->item == f) return true;
        return false;
    }
};

TEST_F(ParticleTest, LifetimesCountUpdates) {
    clearTheSky();
    // Created outside the sprite walk, at the front: first updated in the next frame.
    (new LaserParticle(torpedoAnimation, 3000, 3000))->setAngle(0);
    EXPECT_EQ(framesUntilGone<LaserParticle>(), 51);
    (new FlameParticle(flameAnimation, 3000, 3000))->setAngle(0);
    EXPECT_EQ(framesUntilGone<FlameParticle>(), 30);
    spawnSpark(game->ship);
    EXPECT_EQ(framesUntilGone<Spark>(), 6);
    spawnExplosion(3000, 3000);
    EXPECT_EQ(framesUntilGone<Explosion>(), 45);
}

TEST_F(ParticleTest, LaserTouchingTwoAsteroidsMakesOneSparkAndSparesBoth) {
    clearTheSky();
    auto [a, b] = twoAsteroids();
    // This point is 28 pixels right of a's left edge, 18 right of b's and 17 below both tops, so
    // the laser overlaps both. Speed 0 keeps it there during the frame.
    LaserParticle* laser = new LaserParticle(torpedoAnimation, 3028, 2017);
    laser->setSpeed(0);
    runFrame();
    EXPECT_EQ(countSprites<LaserParticle>(), 0);
    EXPECT_EQ(countSprites<Spark>(), 1);
    EXPECT_TRUE(inPlay(a));
    EXPECT_TRUE(inPlay(b));
}

TEST_F(ParticleTest, FlameDestroysOnlyTheFirstAsteroidFound) {
    clearTheSky();
    auto [a, b] = twoAsteroids();
    FlameParticle* flame = new FlameParticle(flameAnimation, 3028, 2017);
    flame->setSpeed(0);
    // Taken after the two were added, so the destroyed asteroid shows as exactly one less.
    const int before = game->floaters.getCount();
    runFrame();
    EXPECT_EQ(countSprites<FlameParticle>(), 0);
    EXPECT_EQ(countSprites<Explosion>(), 1);
    EXPECT_EQ(game->floaters.getCount(), before - 1);
    EXPECT_TRUE(inPlay(a));  // b was added later, so it is found first
}

TEST_F(ParticleTest, ExplosionShowsItsFirstFrameThreeTimesThenOneEach) {
    clearTheSky();
    Explosion* explosion = spawnExplosion(3000, 3000);
    auto* instance = dynamic_cast<orvex::AnimInstance*>(explosion->getOptical());
    std::vector<orvex::Image*> shown;
    // The image is noted before each frame runs, so shown[0] is the explosion as spawned and
    // shown[3] is what three frames have made of it.
    for (int i = 0; i < 6; ++i) {
        shown.push_back(instance->getImage());
        runFrame();
    }
    orvex::Animation* frames = game->explosionAnimation;
    EXPECT_EQ(shown[0], frames->getAt(0));
    EXPECT_EQ(shown[2], frames->getAt(0));
    EXPECT_EQ(shown[3], frames->getAt(1));
    EXPECT_EQ(shown[4], frames->getAt(2));
    EXPECT_EQ(shown[5], frames->getAt(3));
}

}  // namespace
}  // namespace asteroids::testing
