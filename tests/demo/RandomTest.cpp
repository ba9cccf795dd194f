#include <gtest/gtest.h>

#include "demo/Random.h"

namespace asteroids {
namespace {

TEST(RandomBelow, FollowsTheGeneratorFromStateOne) {
    // The generator's first 15-bit values from state 1 are 41, 18467, 6334, 26500,
    // 19169, 15724, 11478, 29358, 26962, 24464; scaled to 0..9 they give these.
    resetRandom();
    const int expected[] = {0, 5, 1, 8, 5, 4, 3, 8, 8, 7};
    for (int value : expected) EXPECT_EQ(randomBelow(10), value);
}

TEST(RandomBelow, ScalesWithoutEverReachingN) {
    for (int n : {2, 5, 10, 600, 800}) {
        EXPECT_EQ(scaleToRange(32767, n), n - 1) << n;
        EXPECT_EQ(scaleToRange(0, n), 0) << n;
        for (unsigned r = 1; r < 32767; r += 97)
            EXPECT_EQ(scaleToRange(r, n), int((unsigned long long)r * unsigned(n) / 32767))
                << r << " " << n;
    }
}

TEST(RandomBelow, NineInTheFrontLayerMeansTheTopTenth) {
    // randomBelow(10) is 9 exactly when 10 r >= 9 * 32767.
    for (unsigned r = 29480; r < 29500; ++r)
        EXPECT_EQ(scaleToRange(r, 10) == 9, 10 * r >= 9u * 32767u) << r;
}

}  // namespace
}  // namespace asteroids
