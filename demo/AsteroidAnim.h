// AsteroidAnim: a ship over three parallax layers among thirty animated asteroids.
#pragma once

#include <cstdint>

#include "Particles.h"
#include "PlayerShip.h"
#include "orvex.h"

namespace asteroids {

class AsteroidAnim : public orvex::OrvexGame {
public:
    void init() override;
    void frame() override;
    void requestExit() override;

    orvex::Picture* asteroidPicture = nullptr;
    orvex::Picture* explosionPicture = nullptr;
    orvex::Picture* shipPicture = nullptr;
    orvex::Picture* torpedoPicture = nullptr;
    orvex::Picture* flamerPicture = nullptr;
    orvex::Picture* sparklePicture = nullptr;
    orvex::Picture* blockPicture = nullptr;
    orvex::MapWorld* mainMapWorld = nullptr;
    orvex::Animation* asteroidAnimation = nullptr;
    orvex::Animation* explosionAnimation = nullptr;
    orvex::DirectionalImage* shipImage = nullptr;
    PlayerShip* ship = nullptr;
    orvex::TextImage* worldYText = nullptr;
    orvex::Sprite* worldYSprite = nullptr;
    orvex::MapLayout* mainLayout = nullptr;
    orvex::MapLayout* middleLayout = nullptr;
    orvex::MapLayout* backLayout = nullptr;
    orvex::BlockTable* blockTable = nullptr;
    orvex::ModPlayer* modPlayer = nullptr;
    orvex::TBag<Floater> floaters;  // the asteroids still in play; not owned
    // Where they lie, for the ship's and the shots' tests: told of every asteroid that
    // leaves play, sorted again when the field has others.
    orvex::CollisionGrid asteroidGrid;

    // Tiles are 64 pixels wide, so the block sheet must be at least 384 wide. The layouts use the
    // numbers 0 to 5.
    static constexpr int kBlockCount = 6;

private:
    void loadPictures();
    void cutFrames();
    void buildLayers();
    void placeAsteroids();
    void logFinalState();
    void destroyTouchedAsteroids();

    // Just fits the longest 32-bit value: "-2147483648" is 11 characters plus the terminating
    // zero.
    char readoutText[12] = {};
};

// The one game, set first thing in init.
extern AsteroidAnim* theGame;
// Shared with the particle code; null until init creates them.
extern orvex::Animation* torpedoAnimation;
extern orvex::Animation* flameAnimation;
extern orvex::Animation* sparkleAnimation;

}  // namespace asteroids
