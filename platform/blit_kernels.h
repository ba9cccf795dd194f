// Internal to platform/: the inner loops of the fast blit. Each is a branchless select per
// pixel over rows that never alias, which the compiler turns into vector compares and
// blends. Blit.cpp compiles them once per instruction set and picks one at load time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orvex::platform::kernels {

struct Plane {
    std::uint8_t* pixels;
    std::ptrdiff_t pitch;
};
struct ConstPlane {
    const std::uint8_t* pixels;
    std::ptrdiff_t pitch;
};

// Source key: source pixels equal to srcKey are skipped.
template <class T>
inline __attribute__((always_inline)) void srcKeyed(Plane dst, ConstPlane src, std::int32_t w,
                                                    std::int32_t h, T srcKey) {
    for (std::int32_t y = 0; y < h; ++y) {
        T* __restrict d = reinterpret_cast<T*>(dst.pixels + y * dst.pitch);
        const T* __restrict s = reinterpret_cast<const T*>(src.pixels + y * src.pitch);
        for (std::int32_t i = 0; i < w; ++i) {
            const T sv = s[i], dv = d[i];
            d[i] = sv != srcKey ? sv : dv;
        }
    }
}

// Destination key: only target pixels equal to destKey are written.
template <class T>
inline __attribute__((always_inline)) void destKeyed(Plane dst, ConstPlane src, std::int32_t w,
                                                     std::int32_t h, T destKey) {
    for (std::int32_t y = 0; y < h; ++y) {
        T* __restrict d = reinterpret_cast<T*>(dst.pixels + y * dst.pitch);
        const T* __restrict s = reinterpret_cast<const T*>(src.pixels + y * src.pitch);
        for (std::int32_t i = 0; i < w; ++i) {
            const T sv = s[i], dv = d[i];
            d[i] = dv == destKey ? sv : dv;
        }
    }
}

// Both keys: a pixel is written where the target shows its key and the source does not.
template <class T>
inline __attribute__((always_inline)) void bothKeyed(Plane dst, ConstPlane src, std::int32_t w,
                                                     std::int32_t h, T srcKey, T destKey) {
    for (std::int32_t y = 0; y < h; ++y) {
        T* __restrict d = reinterpret_cast<T*>(dst.pixels + y * dst.pitch);
        const T* __restrict s = reinterpret_cast<const T*>(src.pixels + y * src.pitch);
        for (std::int32_t i = 0; i < w; ++i) {
            const T sv = s[i], dv = d[i];
            d[i] = (dv == destKey) & (sv != srcKey) ? sv : dv;
        }
    }
}

}  // namespace orvex::platform::kernels
