// Internal to platform/: the inner loops of the fast blit. The portable loops below are a
// branchless select per pixel over rows that never alias, which the compiler turns into
// vector compares and blends. Blit.cpp also builds hand-written AVX2 and AVX-512 versions
// and picks the widest one the processor has when the first blit runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orvex::platform::kernels {

struct Plane {
    std::uint8_t* pixels;
    std::ptrdiff_t pitch;
};
struct ConstPlane {
    const std::uint8_t* pixels;
    std::ptrdiff_t pitch;
};

enum KeyMode { kSrcOnly, kDestOnly, kBoth };

// Tiles and sprites touch short rows far apart in a screen that does not stay in the
// cache: the processor's own prefetch does not see that pattern coming, so every loop
// asks for the target row this far ahead by hand.
constexpr std::int32_t kPrefetchRows = 6;

inline __attribute__((always_inline)) void prefetchRow(const std::uint8_t* row, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; i += 64) __builtin_prefetch(row + i, 1, 3);
    __builtin_prefetch(row + bytes - 1, 1, 3);
}

// Source key: source pixels equal to srcKey are skipped.
template <class T>
inline __attribute__((always_inline)) void srcKeyed(Plane dst, ConstPlane src, std::int32_t w,
                                                    std::int32_t h, T srcKey) {
    for (std::int32_t y = 0; y < h; ++y) {
        if (y + kPrefetchRows < h)
            prefetchRow(dst.pixels + (y + kPrefetchRows) * dst.pitch, std::size_t(w) * sizeof(T));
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
        if (y + kPrefetchRows < h)
            prefetchRow(dst.pixels + (y + kPrefetchRows) * dst.pitch, std::size_t(w) * sizeof(T));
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
        if (y + kPrefetchRows < h)
            prefetchRow(dst.pixels + (y + kPrefetchRows) * dst.pitch, std::size_t(w) * sizeof(T));
        T* __restrict d = reinterpret_cast<T*>(dst.pixels + y * dst.pitch);
        const T* __restrict s = reinterpret_cast<const T*>(src.pixels + y * src.pitch);
        for (std::int32_t i = 0; i < w; ++i) {
            const T sv = s[i], dv = d[i];
            d[i] = (dv == destKey) & (sv != srcKey) ? sv : dv;
        }
    }
}

// One keyed blit of w x h pixels of one width (1, 2 or 4 bytes).
using KeyedBlit = void (*)(Plane d, ConstPlane s, std::int32_t w, std::int32_t h, int mode,
                           std::uint32_t srcKey, std::uint32_t destKey);

struct InstructionSet {
    const char* name;
    KeyedBlit keyed8, keyed16, keyed32;
};

// The variants this processor can run, widest first; the last is the portable one.
std::vector<const InstructionSet*> supportedInstructionSets();
// The variant in use (the widest supported one unless chosen otherwise).
const InstructionSet& activeInstructionSet();
// Benchmarks and tests: use the named variant (empty: the widest again). false when this
// processor cannot run it; the choice is then unchanged.
bool useInstructionSet(const std::string& name);

}  // namespace orvex::platform::kernels
