/*
 * Plays key presses a frame at a time against the fixture's game and checks how the ship and its
 * weapons answer. Each test passes the held keys to runFrame, then reads the ship's weapon, speed
 * or angle, or counts the particles in the world. Energy, speed and the W latch carry over from
 * frame to frame, so the number and order of frames are part of what each test checks.
 */
#include <vector>

#include "DemoFixture.h"

namespace asteroids::testing {
namespace {

using orvex::keys::Down;
using orvex::keys::Left;
using orvex::keys::Space;
using orvex::keys::Up;
using orvex::keys::W;

class ShipTest : public DemoTest {
protected:
    // Null while the fitted weapon is no ParticleCannon, and the tests use the result unchecked.
    // Ask again after a switch.
    ParticleCannon* cannon() { return dynamic_cast<ParticleCannon*>(game->ship->weapon); }
};

TEST_F(ShipTest, CannonHeldFromTheStartFollowsItsCadence) {
    clearTheSky();
    std::vector<int> shots;
    std::vector<unsigned> energies;
    for (int update = 1; update <= 330; ++update) {
        const unsigned before = cannon()->energy;
        runFrame({Space});
        // Recharging only raises the energy, so a drop across a frame marks a shot.
        if (cannon()->energy < before) {
            shots.push_back(update);
            energies.push_back(cannon()->energy);
        }
    }
    ASSERT_GE(shots.size(), 16u);
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(shots[i], 1 + 12 * i);
        EXPECT_EQ(energies[i], 430u - 34u * unsigned(i));
    }
    // A shot costs 70 and 12 updates give back 36, or 3 each. Shot 13 leaves 22; 16 updates bring
    // exactly 70, which is not enough, and the 17th brings 73.
    EXPECT_EQ(shots[13] - shots[12], 17);
    for (size_t i = 14; i < shots.size(); ++i) {
        const int gap = shots[i] - shots[i - 1];
        EXPECT_TRUE(gap == 23 || gap == 24) << "gap " << gap << " before shot " << i;
    }
}

TEST_F(ShipTest, CannonNeedsMoreThanSeventy) {
    cannon()->energy = 70;
    cannon()->fire();
    EXPECT_EQ(cannon()->energy, 70u);
    EXPECT_EQ(countSprites<LaserParticle>(), 0);
    cannon()->energy = 71;
    cannon()->fire();
    EXPECT_EQ(cannon()->energy, 1u);
    EXPECT_EQ(countSprites<LaserParticle>(), 1);
}

TEST_F(ShipTest, WSwitchesOncePerPress) {
    clearTheSky();
    // Held for an even number of frames, and looked at in each: switching on every frame
    // held would end where it began.
    for (int i = 0; i < 4; ++i) {
        runFrame({W});
        EXPECT_EQ(game->ship->weaponIndex, 1) << "frame " << i + 1 << " of the press";
    }
    EXPECT_NE(dynamic_cast<Flamethrower*>(game->ship->weapon), nullptr);
    // A frame without W releases the latch, so the next press counts as new.
    runFrame();
    runFrame({W});
    EXPECT_EQ(game->ship->weaponIndex, 0);
    // A cannon switched back in starts full.
    EXPECT_EQ(cannon()->energy, 500u);
}

TEST_F(ShipTest, SpaceAndWTogetherFireTheOldWeaponFirst) {
    clearTheSky();
    runFrame({Space, W});
    EXPECT_EQ(countSprites<LaserParticle>(), 1);
    EXPECT_EQ(countSprites<FlameParticle>(), 0);
    EXPECT_NE(dynamic_cast<Flamethrower*>(game->ship->weapon), nullptr);
    runFrame({Space, W});  // latch held: no switch; the flamethrower fires
    EXPECT_EQ(countSprites<FlameParticle>(), 1);
    EXPECT_EQ(game->ship->weaponIndex, 1);
}

TEST_F(ShipTest, ThrustAndBrake) {
    clearTheSky();
    for (int i = 0; i < 10; ++i) runFrame({Up});
    EXPECT_FLOAT_EQ(game->ship->getSpeed(), 20);
    runFrame({Down});
    EXPECT_FLOAT_EQ(game->ship->getSpeed(), 16);
    game->ship->setSpeed(3);
    // Braking takes 4 a frame but stops at 0: 3 does not become -1.
    runFrame({Down});
    EXPECT_FLOAT_EQ(game->ship->getSpeed(), 0);
}

TEST_F(ShipTest, ThirtySixTurnsLeftMakeAFullCircle) {
    clearTheSky();
    std::vector<unsigned> views;
    for (int i = 0; i < 36; ++i) {
        runFrame({Left});
        views.push_back(game->ship->directionIndex(30));
    }
    const float angle = game->ship->getAngle();
    EXPECT_TRUE(angle < 0.01f || angle > 359.99f) << angle;
    EXPECT_EQ(views.back(), 0u);
    // Anticlockwise: the first step goes from 0 to 350 degrees, direction 29.
    EXPECT_EQ(views.front(), 29u);
    // Thirty views over 36 steps: some steps keep the same view.
    int same = 0;
    for (size_t i = 1; i < views.size(); ++i) same += views[i] == views[i - 1];
    // A view spans 12 degrees and a step 10, so every 60 degrees six steps share five views: one
    // repeat, six times round.
    EXPECT_EQ(same, 6);
}

}  // namespace
}  // namespace asteroids::testing
