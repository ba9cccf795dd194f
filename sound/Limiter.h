// The last stage of the mix: identity up to -3 dBFS, so sums and volumes stay exact there;
// above it a smooth bend (slope 1 at the threshold) towards a ceiling just under full
// scale, which even float rounding never lifts to full scale: nothing clips however many
// sounds pile up.
#pragma once

#include <cmath>

namespace orvex::mixing {

constexpr float kLimiterThreshold = 0.70794578f;  // 10^(-3/20)
constexpr float kLimiterCeiling = 0.999f;

inline float limit(float x) {
    const float magnitude = std::fabs(x);
    if (magnitude <= kLimiterThreshold) return x;
    constexpr float kRoom = kLimiterCeiling - kLimiterThreshold;
    const float bent =
        kLimiterThreshold + kRoom * std::tanh((magnitude - kLimiterThreshold) / kRoom);
    return std::copysign(bent, x);
}

}  // namespace orvex::mixing
