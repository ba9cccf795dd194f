// The source-over the engine's blend must give, as Tiled's renderer rounds it, worked out
// apart from the kernels' shifts: in each channel, the colour premultiplied by its alpha as
// (257 c a + 32768) / 65536 cut (c a / 255 in a fixed point of 16 bits, a step below the
// nearest integer for a few products), plus the nearest integer to t (255 - a) / 255 in
// floating point. Each channel in the screen's own width: 5-6-5 at 16 bits, every byte at 32.
#pragma once

#include <cmath>
#include <cstdint>

namespace orvex::testing {

inline std::uint32_t sourceOverChannel(std::uint32_t c, std::uint32_t t, std::uint32_t a) {
    const std::uint32_t premultiplied = (257 * c * a + 32768) / 65536;
    return premultiplied + std::uint32_t(std::floor(double(t) * (255 - a) / 255.0 + 0.5));
}

// bytesPerPixel 2 (5-6-5) or 4.
inline std::uint32_t sourceOver(int bytesPerPixel, std::uint32_t c, std::uint32_t t,
                                std::uint32_t a) {
    if (bytesPerPixel == 2)
        return sourceOverChannel(c >> 11, t >> 11, a) << 11 |
               sourceOverChannel(c >> 5 & 63, t >> 5 & 63, a) << 5 |
               sourceOverChannel(c & 31, t & 31, a);
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= sourceOverChannel(c >> shift & 255, t >> shift & 255, a) << shift;
    return out;
}

}  // namespace orvex::testing
