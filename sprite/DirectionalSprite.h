/// @file
/// A DirectionalSprite is a sprite with a facing and a speed. Each frame it moves `speed`
/// world units along its facing, then draws itself as any sprite. When it shows something
/// that has an angle of its own (a directional image instance), that angle is the sprite's
/// angle, so turning the sprite turns the picture.
#pragma once
#pragma GCC visibility push(default)

#include <cstdint>

#include "core/Bag.h"
#include "optical/Angle.h"
#include "optical/Optical.h"
#include "sprite/Sprite.h"

namespace orvex {

/// @addtogroup sprites
/// @{

class OrvexGame;

/// A sprite with a facing (degrees, 0 up, clockwise) and a speed (world units per frame),
/// which moves along its facing each frame and shows the view of a DirectionalImage
/// nearest to it.
class DirectionalSprite : public Sprite, public IAngular {
public:
    /// Shows a new instance made by source->createInstance(), owned (as for Sprite).
    DirectionalSprite(TInstantiable<IOptical>* source, float x, float y, std::uint32_t order);
    ~DirectionalSprite() override = default;

    /// Moves along the facing when the speed is not 0, then draws and advances.
    void update(OrvexGame* game) override;
    /// Adds amount to the speed.
    virtual void accelerate(float amount);
    /// Moves the speed towards 0 by amount (non-negative), never past it.
    virtual void decelerate(float amount);
    /// Sets the speed to 0.
    virtual void stop();

    /// "IAngular" only.
    bool queryInterface(const char* name) override;
    /// The optical object's angle when it has one, otherwise the sprite's own.
    IAngular* getAngleObject() override;

    /// Moves by distance along the facing, through setPosition (clamps and wrap apply).
    void moveForward(float distance);

    /// World units per frame.
    float getSpeed() const { return speed; }
    /// Sets the speed, world units per frame.
    void setSpeed(float newSpeed) { speed = newSpeed; }
    /// True when the facing is the optical object's angle (a DirectionalImage's instance).
    bool usesOpticalAngle() const { return useOpticalAngle; }

protected:
    Angle angle;  ///< the facing when the optical object has none

public:
    /// World units per frame; negative moves backwards. Games may set it directly.
    float speed = 0;

protected:
    bool useOpticalAngle = false;  ///< see usesOpticalAngle()
};

/// @}

}  // namespace orvex
#pragma GCC visibility pop
