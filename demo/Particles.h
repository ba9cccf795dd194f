// Everything that moves or flashes besides the ship: short-lived sprites with a
// countdown, and the asteroids, which only animate where they were placed.
#pragma once

#include <cstdint>

#include "orvex.h"

namespace asteroids {

// An asteroid: stays where it was placed and animates.
class Floater : public orvex::Sprite {
public:
    using orvex::Sprite::Sprite;
};

// Fired by the cannon; vanishes in a spark when it strikes an asteroid.
class LaserParticle : public orvex::DirectionalSprite {
public:
    LaserParticle(orvex::TInstantiable<orvex::IOptical>* source, float startX, float startY);
    void update(orvex::OrvexGame* game) override;
    std::int32_t lifetime = 50;
};

// Fired by the flamethrower; destroys the first asteroid it touches.
class FlameParticle : public orvex::DirectionalSprite {
public:
    FlameParticle(orvex::TInstantiable<orvex::IOptical>* source, float startX, float startY);
    void update(orvex::OrvexGame* game) override;
    std::int32_t lifetime = 29;
};

class Spark : public orvex::Sprite {
public:
    Spark(orvex::TInstantiable<orvex::IOptical>* source, float startX, float startY);
    void update(orvex::OrvexGame* game) override;
    std::int32_t lifetime = 5;
};

class Explosion : public orvex::Sprite {
public:
    Explosion(orvex::TInstantiable<orvex::IOptical>* source, float startX, float startY);
    void update(orvex::OrvexGame* game) override;
    std::int32_t lifetime = 44;
};

// A spark centred on the sprite, drawn over everything that exists now.
Spark* spawnSpark(orvex::Sprite* sprite);
// An explosion with its top-left corner at world (x, y).
Explosion* spawnExplosion(float x, float y);

}  // namespace asteroids
