/*
 * Runs short-lived sprites that delete themselves: each update calls the base class, then counts
 * down, and a shot that is still alive looks for a hit in the game's asteroid grid. A laser hit
 * costs only the shot and leaves a spark, while a flame hit also takes the asteroid out of play. A
 * pointer to one of these sprites may dangle after its update.
 */
#include "Particles.h"

#include "AsteroidAnim.h"
#include "SoundEffects.h"

using namespace orvex;

namespace asteroids {

namespace {

// Lowers the countdown after the sprite has been drawn; true when it has run out, in
// which case the sprite has deleted itself.
template <class S>
bool countdownExpired(S* sprite) {
    // The old value is tested, so a count of 5 lasts six updates: 5, 4, 3, 2, 1, 0.
    const std::int32_t left = sprite->lifetime;
    sprite->lifetime = left - 1;
    if (left == 0) {
        delete sprite;
        return true;
    }
    return false;
}

// The first asteroid in play that the sprite touches, or nullptr.
Floater* firstTouchedAsteroid(Sprite* sprite) {
    // The cast is unchecked: the grid may hold nothing but Floaters.
    return static_cast<Floater*>(theGame->asteroidGrid.firstTouched(*sprite));
}

}  // namespace

LaserParticle::LaserParticle(TInstantiable<IOptical>* source, float startX, float startY)
    : DirectionalSprite(source, startX, startY, 0) {
    speed = 15;
}

void LaserParticle::update(OrvexGame* game) {
    DirectionalSprite::update(game);
    // The object is gone once this is true, so no member may be touched; the expiring update tests
    // no hit.
    if (countdownExpired(this)) return;
    if (firstTouchedAsteroid(this) != nullptr) {
        spawnSpark(this);
        delete this;
    }
}

FlameParticle::FlameParticle(TInstantiable<IOptical>* source, float startX, float startY)
    : DirectionalSprite(source, startX, startY, 0) {
    speed = 8;
}

void FlameParticle::update(OrvexGame* game) {
    DirectionalSprite::update(game);
    if (countdownExpired(this)) return;
    if (Floater* asteroid = firstTouchedAsteroid(this)) {
        // Half of the 160 x 120 explosion is taken off, so that its centre falls on the
        // asteroid's.
        spawnExplosion(float(double(asteroid->getCentreX()) - double(screenToWorldX(80, true))),
                       float(double(asteroid->getCentreY()) - double(screenToWorldY(60, true))));
        effects::asteroidBreaks();
        // Grid and bag hold plain pointers, so both must forget the asteroid before it is deleted.
        theGame->asteroidGrid.remove(asteroid);
        theGame->floaters.remove(asteroid);
        delete asteroid;
        delete this;
    }
}

Spark::Spark(TInstantiable<IOptical>* source, float startX, float startY)
    : Sprite(source, startX, startY, 5) {}

void Spark::update(OrvexGame* game) {
    Sprite::update(game);
    // The result can be ignored because nothing follows the possible deletion.
    countdownExpired(this);
}

Explosion::Explosion(TInstantiable<IOptical>* source, float startX, float startY)
    : Sprite(source, startX, startY, 0) {}

void Explosion::update(OrvexGame* game) {
    Sprite::update(game);
    countdownExpired(this);
}

Spark* spawnSpark(Sprite* sprite) {
    return new Spark(sparkleAnimation,
                     float(double(sprite->getCentreX()) - double(screenToWorldX(32, true))),
                     float(double(sprite->getCentreY()) - double(screenToWorldY(32, true))));
}

Explosion* spawnExplosion(float x, float y) {
    Explosion* explosion = new Explosion(theGame->explosionAnimation, x, y);
    // The first frame still runs out the countdown of 3 taken from the animation.
    dynamic_cast<AnimInstance*>(explosion->getOptical())->delay = 1;
    // Takes the corner, not the centre: the effect adds 80 itself before panning.
    effects::explosion(x, y);
    return explosion;
}

}  // namespace asteroids
