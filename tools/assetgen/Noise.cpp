/*
 * Supplies repeatable randomness in two forms: a sequential generator, Rng, and noise that depends
 * only on position and seed. The noise hashes the corners of an integer lattice, blends them
 * smoothly, and sums octaves of the result in fbm2 and fbm3. Values of the hash lie from 0 up to
 * but not including 1, and the blending and averaging keep the noise in that range.
 */
#include "Noise.h"

#include <cmath>

namespace orvex::assetgen {

// SplitMix64: the state only steps by a constant, and the mixing below shapes the output without
// feeding back into it.
std::uint64_t Rng::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and never 1.
float Rng::uniform() { return static_cast<float>(next() >> 40) / 16777216.0f; }

float Rng::range(float lo, float hi) { return lo + (hi - lo) * uniform(); }

// n must be positive; zero would divide by zero.
int Rng::below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

float latticeHash(int x, int y, int z, std::uint32_t seed) {
    std::uint32_t h = seed * 0x27D4EB2Du;
    // The unsigned casts give negative coordinates a defined hash. Mixing between the axes makes
    // their order count.
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h ^ (h >> 13)) * 0xC2B2AE35u;
    h ^= static_cast<std::uint32_t>(y) * 0x9E3779B1u;
    h = (h ^ (h >> 16)) * 0x85EBCA6Bu;
    h ^= static_cast<std::uint32_t>(z) * 0x165667B1u;
    h = (h ^ (h >> 13)) * 0xC2B2AE35u;
    h ^= h >> 16;
    return static_cast<float>(h >> 8) / 16777216.0f;
}

// Slope and curvature are zero at 0 and 1, so neighbouring cells join without visible creases.
static float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

static int wrap(int v, int period) {
    if (period <= 0) return v;
    int m = v % period;
    // The remainder of a negative number is negative in C++: with period 8, -1 becomes 7.
    return m < 0 ? m + period : m;
}

float valueNoise2(float x, float y, std::uint32_t seed, int period) {
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = fade(x - x0), fy = fade(y - y0);
    // Only the corners wrap, not the fractions. With period 8, x = 7.5 blends columns 7 and 0,
    // which makes the edges meet.
    int xa = wrap(x0, period), xb = wrap(x0 + 1, period);
    int ya = wrap(y0, period), yb = wrap(y0 + 1, period);
    float a = latticeHash(xa, ya, 0, seed), b = latticeHash(xb, ya, 0, seed);
    float c = latticeHash(xa, yb, 0, seed), d = latticeHash(xb, yb, 0, seed);
    float top = a + (b - a) * fx, bottom = c + (d - c) * fx;
    return top + (bottom - top) * fy;
}

float valueNoise3(float x, float y, float z, std::uint32_t seed) {
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y)),
        z0 = static_cast<int>(std::floor(z));
    float fx = fade(x - x0), fy = fade(y - y0), fz = fade(z - z0);
    float v[2];
    for (int k = 0; k < 2; ++k) {
        float a = latticeHash(x0, y0, z0 + k, seed), b = latticeHash(x0 + 1, y0, z0 + k, seed);
        float c = latticeHash(x0, y0 + 1, z0 + k, seed),
              d = latticeHash(x0 + 1, y0 + 1, z0 + k, seed);
        float top = a + (b - a) * fx, bottom = c + (d - c) * fx;
        v[k] = top + (bottom - top) * fy;
    }
    return v[0] + (v[1] - v[0]) * fz;
}

float fbm2(float x, float y, int octaves, std::uint32_t seed, int period) {
    float sum = 0, weight = 1, total = 0, scale = 1;
    for (int i = 0; i < octaves; ++i) {
        // The period doubles along with the scale, 8, 16, 32, so each octave tiles over the same
        // stretch.
        int p = period > 0 ? period * static_cast<int>(scale) : 0;
        sum += weight * valueNoise2(x * scale, y * scale, seed + 101u * i, p);
        total += weight;
        weight *= 0.5f;
        scale *= 2.0f;
    }
    // Dividing by the summed weights, 1.75 for three octaves, keeps the range; octaves must be at
    // least 1.
    return sum / total;
}

float fbm3(float x, float y, float z, int octaves, std::uint32_t seed) {
    float sum = 0, weight = 1, total = 0, scale = 1;
    for (int i = 0; i < octaves; ++i) {
        sum += weight * valueNoise3(x * scale, y * scale, z * scale, seed + 101u * i);
        total += weight;
        weight *= 0.5f;
        scale *= 2.0f;
    }
    return sum / total;
}

}  // namespace orvex::assetgen
