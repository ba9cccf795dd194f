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

// ---- What the blends use ----

template <class T>
inline T laneOf(const Vec512& v, unsigned i) {
    T out;
    std::memcpy(&out, v.bytes + i * sizeof(T), sizeof(T));
    return out;
}
template <class T>
inline void setLane(Vec512& v, unsigned i, T value) {
    std::memcpy(v.bytes + i * sizeof(T), &value, sizeof(T));
}
// Lane by lane, wrapping as the instructions do.
template <class T, class Op>
inline Vec512 lanewise(const Vec512& a, const Vec512& b, Op op) {
    Vec512 out;
    for (unsigned i = 0; i < kLanes<T>; ++i)
        setLane<T>(out, i, T(op(laneOf<T>(a, i), laneOf<T>(b, i))));
    return out;
}
inline Vec512 add8(const Vec512& a, const Vec512& b) {
    return lanewise<std::uint8_t>(a, b, [](unsigned x, unsigned y) { return x + y; });
}
inline Vec512 add16(const Vec512& a, const Vec512& b) {
    return lanewise<std::uint16_t>(a, b, [](unsigned x, unsigned y) { return x + y; });
}
inline Vec512 sub16(const Vec512& a, const Vec512& b) {
    return lanewise<std::uint16_t>(a, b, [](unsigned x, unsigned y) { return x - y; });
}
inline Vec512 mullo16(const Vec512& a, const Vec512& b) {
    return lanewise<std::uint16_t>(a, b, [](unsigned x, unsigned y) { return x * y; });
}
// The high 16 bits of the unsigned product.
inline Vec512 mulhi16(const Vec512& a, const Vec512& b) {
    return lanewise<std::uint16_t>(a, b, [](unsigned x, unsigned y) { return (x * y) >> 16; });
}
inline Vec512 mullo32(const Vec512& a, const Vec512& b) {
    return lanewise<std::uint32_t>(a, b, [](std::uint32_t x, std::uint32_t y) { return x * y; });
}
template <unsigned N>
inline Vec512 srli16(const Vec512& a) {
    return lanewise<std::uint16_t>(a, a, [](unsigned x, unsigned) { return x >> N; });
}
template <unsigned N>
inline Vec512 slli16(const Vec512& a) {
    return lanewise<std::uint16_t>(a, a, [](unsigned x, unsigned) { return x << N; });
}
inline Vec512 and512(const Vec512& a, const Vec512& b) {
    return lanewise<std::uint8_t>(a, b, [](unsigned x, unsigned y) { return x & y; });
}
inline Vec512 or512(const Vec512& a, const Vec512& b) {
    return lanewise<std::uint8_t>(a, b, [](unsigned x, unsigned y) { return x | y; });
}
// The low 32 bytes to 32 lanes of 16 bits; the low 16 bytes to 16 lanes of 32 bits.
inline Vec512 widen8to16(const Vec512& a) {
    Vec512 out;
    for (unsigned i = 0; i < 32; ++i) setLane<std::uint16_t>(out, i, a.bytes[i]);
    return out;
}
inline Vec512 widen8to32(const Vec512& a) {
    Vec512 out;
    for (unsigned i = 0; i < 16; ++i) setLane<std::uint32_t>(out, i, a.bytes[i]);
    return out;
}
// Within each 16 bytes, the low (high) 8 bytes to 16-bit lanes; pack16 packs each 16 bytes'
// lanes of low then of high back to bytes, saturated.
inline Vec512 unpackHalf8(const Vec512& a, unsigned half) {
    Vec512 out;
    for (unsigned block = 0; block < 4; ++block)
        for (unsigned j = 0; j < 8; ++j)
            setLane<std::uint16_t>(out, block * 8 + j, a.bytes[block * 16 + half * 8 + j]);
    return out;
}
inline Vec512 unpackLow8(const Vec512& a) { return unpackHalf8(a, 0); }
inline Vec512 unpackHigh8(const Vec512& a) { return unpackHalf8(a, 1); }
inline Vec512 pack16(const Vec512& low, const Vec512& high) {
    Vec512 out;
    for (unsigned block = 0; block < 4; ++block)
        for (unsigned j = 0; j < 8; ++j) {
            const auto saturate = [](std::int16_t v) {
                return std::uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
            };
            out.bytes[block * 16 + j] =
                saturate(std::int16_t(laneOf<std::uint16_t>(low, block * 8 + j)));
            out.bytes[block * 16 + 8 + j] =
                saturate(std::int16_t(laneOf<std::uint16_t>(high, block * 8 + j)));
        }
    return out;
}
// Lanes of T: b where the mask is set, else a.
template <class T>
inline Vec512 select512(std::uint64_t mask, const Vec512& a, const Vec512& b) {
    Vec512 out = a;
    for (unsigned i = 0; i < kLanes<T>; ++i)
        if (mask >> i & 1) setLane<T>(out, i, laneOf<T>(b, i));
    return out;
}

}  // namespace orvex::platform::kernels::avx512_model
