/// @file
/// For tests only: a scalar model of the operations the AVX-512 blit kernels are written in, one
/// lane at a time, for the test program that runs those kernels on processors without AVX-512
/// (tests/platform/testing). platform/display/blit/BlitKernels.cpp takes these in place of its
/// own, which are single instructions, in that program's build alone.
///
/// Masked loads and stores touch the lanes their mask names and nothing else, as the
/// instructions do (a lane outside the mask never faults): under the address sanitizer a
/// kernel whose mask reaches past its row is caught here, where the hardware would say
/// nothing.
#pragma once

#include <cstdint>
#include <cstring>

namespace orvex::platform::kernels::avx512_model {

struct Vec512 {
    std::uint8_t bytes[64];
};

template <class T>
constexpr unsigned kLanes = 64 / sizeof(T);

template <class T>
inline Vec512 broadcast512(T v) {
    Vec512 out;
    for (unsigned i = 0; i < kLanes<T>; ++i) std::memcpy(out.bytes + i * sizeof(T), &v, sizeof(T));
    return out;
}

// The lanes of `mask` from p; the others zero.
template <class T>
inline Vec512 load512(std::uint64_t mask, const T* p) {
    Vec512 out{};
    for (unsigned i = 0; i < kLanes<T>; ++i)
        if (mask >> i & 1) std::memcpy(out.bytes + i * sizeof(T), p + i, sizeof(T));
    return out;
}

// The lanes of `mask` to p.
template <class T>
inline void store512(std::uint64_t mask, T* p, const Vec512& v) {
    for (unsigned i = 0; i < kLanes<T>; ++i)
        if (mask >> i & 1) std::memcpy(p + i, v.bytes + i * sizeof(T), sizeof(T));
}

// The lanes of `mask` where a and b hold the same value, or (equal false) different ones.
template <class T>
inline std::uint64_t compare512(std::uint64_t mask, const Vec512& a, const Vec512& b, bool equal) {
    std::uint64_t out = 0;
    for (unsigned i = 0; i < kLanes<T>; ++i) {
        const bool same =
            std::memcmp(a.bytes + i * sizeof(T), b.bytes + i * sizeof(T), sizeof(T)) == 0;
        if ((mask >> i & 1) && same == equal) out |= std::uint64_t(1) << i;
    }
    return out;
}
template <class T>
inline std::uint64_t equal512(std::uint64_t mask, const Vec512& a, const Vec512& b) {
    return compare512<T>(mask, a, b, true);
}
template <class T>
inline std::uint64_t unequal512(std::uint64_t mask, const Vec512& a, const Vec512& b) {
    return compare512<T>(mask, a, b, false);
}

inline Vec512 loadWhole512(const std::uint8_t* p) {
    return load512<std::uint8_t>(~std::uint64_t(0), p);
}
inline void storeWhole512(std::uint8_t* p, const Vec512& v) {
    store512<std::uint8_t>(~std::uint64_t(0), p, v);
}

}  // namespace orvex::platform::kernels::avx512_model
