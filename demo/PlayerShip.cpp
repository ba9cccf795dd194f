/*
 * Steers the ship from the keyboard and turns its weapon's shots into particles. Each update moves
 * and draws the ship, ticks the weapon, fires while Space is down, then applies the turning and
 * speed keys and last the W switch, so a shot leaves along the facing held before this update's
 * turn. Weapons reach the ship through the shared weaponOwner, set when a weapon is constructed.
 */
#include "PlayerShip.h"

#include "AsteroidAnim.h"
#include "Particles.h"
#include "SoundEffects.h"

using namespace orvex;

namespace asteroids {

PlayerShip* PlayerWeapon::weaponOwner = nullptr;
bool PlayerShip::weaponSwitchLatch = false;

void PlayerWeapon::shotStart(float* x, float* y) {
    const float originX =
        float(double(weaponOwner->getCentreX()) - double(screenToWorldX(10, true)));
    const float originY =
        float(double(weaponOwner->getCentreY()) - double(screenToWorldY(15, true)));
    const float distance = screenToWorldY(18, true);
    Angle direction;
    direction.setAngle(0);
    direction.rotate(weaponOwner->getAngle());
    pointAtDistance(originX, originY, x, y, distance, direction);
}

void ParticleCannon::fire() {
    // The test is strict: exactly 70 does not fire, and the unsigned subtraction below cannot
    // wrap.
    if (energy > 70 && cooldown == 0) {
        cooldown = 12;
        energy -= 70;
        float x, y;
        shotStart(&x, &y);
        LaserParticle* laser = new LaserParticle(torpedoAnimation, x, y);
        laser->setAngle(weaponOwner->getAngle());
        effects::laserShot();
    }
}

void ParticleCannon::tick() {
    if (cooldown > 0) --cooldown;
    // The last step may overshoot: 499 becomes 502, then refilling stops.
    if (energy < 500) energy += 3;
}

void Flamethrower::fire() {
    if (cooldown == 0) {
        float x, y;
        shotStart(&x, &y);
        FlameParticle* flame = new FlameParticle(flameAnimation, x, y);
        flame->setAngle(weaponOwner->getAngle());
        effects::flameBurst();
        // Since tick runs before fire, 3 reaches 0 in the third update from now, which can fire
        // again.
        cooldown = 3;
    }
}

void Flamethrower::tick() {
    if (cooldown > 0) --cooldown;
}

PlayerShip::PlayerShip(DirectionalImage* image, float startX, float startY)
    : DirectionalSprite(image, startX, startY, 0) {
    weapon = new ParticleCannon(this);
    weaponIndex = 0;
}

PlayerShip::~PlayerShip() { delete weapon; }

void PlayerShip::update(OrvexGame* game) {
    // Moves and draws with the speed and facing the previous update left.
    DirectionalSprite::update(game);

    weapon->tick();
    if (keyDown(keys::Space)) weapon->fire();
    if (keyDown(keys::Left)) rotate(-10);
    if (keyDown(keys::Right)) rotate(10);
    if (keyDown(keys::Up)) accelerate(2);
    if (keyDown(keys::Down)) decelerate(4);

    if (!keyDown(keys::W)) {
        weaponSwitchLatch = false;
    } else if (!weaponSwitchLatch) {
        if (++weaponIndex > 1) weaponIndex = 0;
        // Energy and cooldown go with the old weapon; a new cannon starts at 500 and 0.
        delete weapon;
        weapon = nullptr;
        if (weaponIndex == 0)
            weapon = new ParticleCannon(this);
        else
            weapon = new Flamethrower(this);
        weaponSwitchLatch = true;
        effects::weaponSwitched();
    }
}

}  // namespace asteroids
