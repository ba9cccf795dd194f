// The player's ship and its two weapons.
#pragma once

#include <cstdint>

#include "orvex.h"

namespace asteroids {

class PlayerShip;

class PlayerWeapon {
public:
    virtual void fire() = 0;  // try to fire one particle
    virtual void tick() {}    // once per ship update, before any firing
    virtual ~PlayerWeapon() = default;

    // The ship every weapon takes its shots' position and facing from.
    static PlayerShip* weaponOwner;

protected:
    explicit PlayerWeapon(PlayerShip* ship) { weaponOwner = ship; }
    // Where a shot starts: 18 pixels ahead of a point a little up-left of the ship's
    // centre, along its facing.
    static void shotStart(float* x, float* y);
};

// Laser bolts from an energy store: 70 a shot, refilled by 3 per update.
class ParticleCannon : public PlayerWeapon {
public:
    explicit ParticleCannon(PlayerShip* ship) : PlayerWeapon(ship) {}
    void fire() override;
    void tick() override;
    std::uint32_t cooldown = 0;
    std::uint32_t energy = 500;
};

// Flames without limit, one every third update.
class Flamethrower : public PlayerWeapon {
public:
    explicit Flamethrower(PlayerShip* ship) : PlayerWeapon(ship) {}
    void fire() override;
    void tick() override;
    std::uint32_t cooldown = 0;
};

class PlayerShip : public orvex::DirectionalSprite {
public:
    PlayerShip(orvex::DirectionalImage* image, float startX, float startY);
    ~PlayerShip() override;
    void update(orvex::OrvexGame* game) override;

    PlayerWeapon* weapon = nullptr;
    std::int32_t weaponIndex = 0;  // 0 cannon, 1 flamethrower

    // Set from the update in which a press of W switched the weapon until W is released.
    static bool weaponSwitchLatch;
};

}  // namespace asteroids
