// The mix's last stage: exact up to -3 dBFS, a smooth bend above, never full scale.
#include <gtest/gtest.h>

#include <cmath>

#include "sound/Limiter.h"

namespace orvex::mixing {
namespace {

TEST(LimiterTest, BelowMinusThreeDecibelsTheSignalIsUntouched) {
    // The comparison is exact, not near, and includes the threshold itself; -0.7079 lies just
    // inside it on the negative side.
    for (float x : {0.0f, 1e-6f, 0.25f, -0.5f, 0.7f, -0.7079f, kLimiterThreshold}) {
        EXPECT_EQ(limit(x), x) << x;
    }
}

TEST(LimiterTest, AboveItTheCurveBendsSmoothlyAndStaysUnderFullScale) {
    float previous = limit(kLimiterThreshold);
    float previousSlope = 1.0f;
    // Steps of 1 % sample closely near the bend and still reach 64 in a few hundred rounds. Equal
    // neighbours are allowed, because far out the curve is flatter than a float can resolve.
    for (float x = kLimiterThreshold + 0.001f; x < 64.0f; x *= 1.01f) {
        const float y = limit(x);
        EXPECT_GE(y, previous) << "rising at " << x;
        EXPECT_LT(y, 1.0f) << "under full scale at " << x;
        EXPECT_EQ(limit(-x), -y) << "symmetric at " << x;
        // A forward difference; the slack of 0.01 below absorbs its rounding noise.
        const float slope = (limit(x + 1e-3f) - y) / 1e-3f;
        EXPECT_LE(slope, previousSlope + 1e-2f) << "bending, not kinked, at " << x;
        previous = y;
        previousSlope = slope;
    }
    const float justAbove = kLimiterThreshold + 1e-3f;
    EXPECT_NEAR(limit(justAbove), justAbove, 1e-5f) << "slope 1 where the bend begins";
}

}  // namespace
}  // namespace orvex::mixing
