#include "Random.h"

namespace asteroids {

namespace {
std::uint32_t state = 1;
}

std::int32_t randomBelow(std::int32_t n) {
    state = state * 214013u + 2531011u;
    return scaleToRange((state >> 16) & 0x7FFFu, n);
}

std::int32_t scaleToRange(std::uint32_t r, std::int32_t n) {
    // k lies a hair below 1/32767, so r = 32767 gives n - 1, never n.
    const float k = 1.0f / 32767.0f;
    return static_cast<std::int32_t>(double(r) * double(k) * double(n));
}

void resetRandom() { state = 1; }

}  // namespace asteroids
