// Fixed-seed randomness and smooth noise: every asset comes out the same on every run.
#pragma once

#include <cstdint>

namespace orvex::assetgen {

// splitmix64: small, fast and fully specified, so no library version can change it.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    float uniform();                  // [0, 1)
    float range(float lo, float hi);  // [lo, hi)
    int below(int n);                 // 0..n-1

private:
    std::uint64_t state_;
};

// Value noise in [0, 1]. A period > 0 makes the lattice wrap, so the noise tiles.
float valueNoise2(float x, float y, std::uint32_t seed, int period = 0);
float valueNoise3(float x, float y, float z, std::uint32_t seed);

// Sums of octaves, each twice the frequency and half the weight of the one before;
// the result stays in [0, 1]. A period (in lattice cells of the first octave) tiles it.
float fbm2(float x, float y, int octaves, std::uint32_t seed, int period = 0);
float fbm3(float x, float y, float z, int octaves, std::uint32_t seed);

// Hash of a lattice point in [0, 1).
float latticeHash(int x, int y, int z, std::uint32_t seed);

}  // namespace orvex::assetgen
