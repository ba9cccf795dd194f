#include "optical/Angle.h"

#include <cmath>

#include "core/WrapStep.h"

namespace orvex {

namespace {
// The engine's pi: stored angles are made with it, so reading them back needs it too.
constexpr float kPi = 3.14f;
constexpr float kHalfTurn = 180.0f;
constexpr float kFullTurn = 360.0f;
}  // namespace

double degreesToRadians(float degrees) { return double(degrees) * double(kPi) / double(kHalfTurn); }

double radiansToDegrees(float radians) { return double(radians) * double(kHalfTurn) / double(kPi); }

void Angle::setAngle(float degrees) {
    if (!wrapByWholePeriods(degrees, kFullTurn, PeriodEnd::Excluded)) degrees = 0;
    radians = float(degreesToRadians(degrees));
}

float Angle::getAngle() { return float(radiansToDegrees(radians)); }

void Angle::rotate(float degrees) { setAngle(float(double(getAngle()) + double(degrees))); }

std::uint32_t Angle::directionIndex(std::uint32_t count) {
    // From the unrounded degrees: rounding them to float first would move an angle set to
    // a half-way value (292.5 of 8) onto the higher direction.
    double unrounded = radiansToDegrees(radians);
    float f = float(unrounded / 360.0);
    double scaled = double(count) * double(f) + 0.5;
    auto i = std::uint32_t(scaled);
    return i < count ? i : 0;
}

void pointAtDistance(float x, float y, float* outX, float* outY, float distance,
                     const Angle& angle) {
    double r = double(angle.getRadians());
    *outX = float(double(x) + std::sin(r) * double(distance));
    *outY = float(double(y) - std::cos(r) * double(distance));
}

}  // namespace orvex
