// Directional sprites: a facing (their own or their optical object's) and a speed.
#include "sprite/DirectionalSprite.h"

namespace orvex {

DirectionalSprite::DirectionalSprite(TInstantiable<IOptical>* source, float startX, float startY,
                                     std::uint32_t placement)
    : Sprite(source, startX, startY, placement), IAngular(), angle() {
    useOpticalAngle = getOptical() != nullptr && getOptical()->queryInterface("IAngular");
    speed = 0;
}

bool DirectionalSprite::queryInterface(const char* name) {
    return interfaceNameIs(name, "IAngular");
}

IAngular* DirectionalSprite::getAngleObject() {
    if (useOpticalAngle) {
        // An object that answered "IAngular" is one; the null check only guards a liar.
        if (auto* turnable = dynamic_cast<IAngular*>(getOptical()))
            return turnable->getAngleObject();
    }
    return &angle;
}

void DirectionalSprite::accelerate(float amount) {
    speed = static_cast<float>(static_cast<double>(speed) + static_cast<double>(amount));
}

void DirectionalSprite::decelerate(float amount) {
    if (speed > amount) {
        speed = static_cast<float>(static_cast<double>(speed) - static_cast<double>(amount));
    } else if (speed < -amount) {
        speed = static_cast<float>(static_cast<double>(speed) + static_cast<double>(amount));
    } else {
        speed = 0;
    }
}

void DirectionalSprite::stop() { speed = 0; }

void DirectionalSprite::moveForward(float distance) {
    IAngular* facing = getAngleObject();
    float newX = x;
    float newY = y;
    if (auto* stored = dynamic_cast<Angle*>(facing)) {
        pointAtDistance(x, y, &newX, &newY, distance, *stored);
    } else {
        // An angle object of another kind: go through its degrees.
        Angle copy;
        copy.setAngle(facing->getAngle());
        pointAtDistance(x, y, &newX, &newY, distance, copy);
    }
    setPosition(newX, newY);
}

void DirectionalSprite::update(OrvexGame* game) {
    if (speed != 0) moveForward(speed);
    Sprite::update(game);
}

}  // namespace orvex
