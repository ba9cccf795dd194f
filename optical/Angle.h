/// @file
/// The one class that stores an angle, the degree/radian conversions and pointAtDistance.
///
/// Degrees run from 0 to below 360; 0 points up the screen and angles grow clockwise. The
/// value is kept in single-precision radians made with pi taken as 3.14f, so degrees
/// written and read back agree only up to that rounding.
#pragma once
#pragma GCC visibility push(default)

#include <cstdint>

#include "optical/Optical.h"

namespace orvex {

/// @addtogroup sprites
/// @{

/// A direction in degrees (0 up the screen, clockwise), kept in radians made with pi taken
/// as 3.14.
class Angle : public IAngular {
public:
    Angle() = default;
    virtual ~Angle() = default;

    /// Itself.
    IAngular* getAngleObject() override { return this; }
    /// Reduced into [0, 360) first. Values that are not finite give 0.
    void setAngle(float degrees) override;
    /// The angle in degrees, in [0, 360).
    float getAngle() override;
    /// Turns by degrees (negative: anticlockwise) and reduces into [0, 360).
    void rotate(float degrees) override;
    /// Index of the nearest of count equally spaced directions (direction i centred on
    /// i * 360 / count); just below 360 goes back to 0; count 0 gives 0.
    std::uint32_t directionIndex(std::uint32_t count) override;

    /// The stored angle in radians.
    float getRadians() const { return radians; }

private:
    float radians = 0;
};

/// degrees * 3.14 / 180, computed in double precision.
double degreesToRadians(float degrees);
/// radians * 180 / 3.14, in double precision.
double radiansToDegrees(float radians);

/// Moves (x, y) by distance along the angle: x + sin * distance, y - cos * distance.
void pointAtDistance(float x, float y, float* outX, float* outY, float distance,
                     const Angle& angle);

/// @}

}  // namespace orvex
#pragma GCC visibility pop
