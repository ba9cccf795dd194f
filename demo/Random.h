// The demo's one source of randomness: a 15-bit linear congruential generator that is
// never seeded, so every run builds the same maps and the same asteroids.
#pragma once

#include <cstdint>

namespace asteroids {

// An integer in 0 .. n - 1 (n positive).
std::int32_t randomBelow(std::int32_t n);
// The generator's 15-bit value r scaled to 0 .. n - 1: r * k * n truncated, k being the
// float nearest to 1/32767.
std::int32_t scaleToRange(std::uint32_t r, std::int32_t n);
// Back to the generator's first state (for tests that build the game twice).
void resetRandom();

}  // namespace asteroids
