// RGB565 rows to XRGB8888, portable and AVX2. The default build must run on any x86-64,
// so the AVX2 version is compiled for its function alone and taken only where the
// processor reports it. The build compiles this file at -O3, so the portable loop is
// vectorised for SSE2 on x86-64.
#include "platform/display/present/WindowPixels.h"

#include <cstring>

#include "platform/display/blit/KernelChoice.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ORVEX_WINDOW_PIXELS_X86 1
#include <immintrin.h>
#endif

namespace orvex::platform::windowpixels {

namespace {

// A channel at the top of a 16-bit value times a constant, high half kept, is the
// channel widened to 8 bits by repeating its top bits: (r5 << 11) * 0x108 >> 16 is
// r5 * 8.25 rounded down, which is r5 << 3 | r5 >> 2; (g6 << 5) * 0x2080 >> 16 is
// g6 * 4.0625 rounded down, g6 << 2 | g6 >> 4. Written on 16-bit values, the loop
// vectorises to high-half multiplies in 16-bit lanes.
inline std::uint16_t high16(std::uint32_t a, std::uint32_t b) {
    return std::uint16_t((a * b) >> 16);
}

void rowPortable(const std::uint16_t* __restrict in, std::uint32_t* __restrict out, std::int32_t n,
                 std::uint32_t fill) {
    const std::uint16_t fillHigh = std::uint16_t(fill >> 16);
    for (std::int32_t i = 0; i < n; ++i) {
        const std::uint16_t p = in[i];
        const std::uint16_t red = high16(p & 0xF800u, 0x0108);
        const std::uint16_t green = high16(p & 0x07E0u, 0x2080);
        const std::uint16_t blue = high16(std::uint16_t(p << 11), 0x0108);
        out[i] = std::uint32_t(red | fillHigh) << 16 | std::uint32_t(green << 8 | blue);
    }
}

#if ORVEX_WINDOW_PIXELS_X86

// The same multiplies, 16 pixels a step. The input's 64-bit quarters are put in the order
// 0, 2, 1, 3 first, so that the per-lane interleaves of the low and high halves come out
// as pixels 0-7 and 8-15.
__attribute__((target("avx2"))) inline void sixteenAvx2(const std::uint16_t* in, std::uint32_t* out,
                                                        __m256i fillHigh) {
    const __m256i v =
        _mm256_permute4x64_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(in)), 0xD8);
    const __m256i red = _mm256_mulhi_epu16(_mm256_and_si256(v, _mm256_set1_epi16(-2048)),
                                           _mm256_set1_epi16(0x0108));
    const __m256i green = _mm256_mulhi_epu16(_mm256_and_si256(v, _mm256_set1_epi16(0x07E0)),
                                             _mm256_set1_epi16(0x2080));
    const __m256i blue = _mm256_mulhi_epu16(_mm256_slli_epi16(v, 11), _mm256_set1_epi16(0x0108));
    const __m256i low = _mm256_or_si256(_mm256_slli_epi16(green, 8), blue);
    const __m256i high = _mm256_or_si256(red, fillHigh);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_unpacklo_epi16(low, high));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8), _mm256_unpackhi_epi16(low, high));
}

// A row's last step overlaps the one before it (a pixel converted twice comes out the
// same); rows shorter than one step go the portable way.
__attribute__((target("avx2"))) void rowAvx2(const std::uint16_t* __restrict in,
                                             std::uint32_t* __restrict out, std::int32_t n,
                                             std::uint32_t fill) {
    if (n < 16) return rowPortable(in, out, n, fill);
    const __m256i fillHigh = _mm256_set1_epi16(std::int16_t(fill >> 16));
    std::int32_t i = 0;
    for (; i + 16 <= n; i += 16) sixteenAvx2(in + i, out + i, fillHigh);
    if (i < n) sixteenAvx2(in + n - 16, out + n - 16, fillHigh);
}

const Rgb565Conversion kAvx2{"avx2", rowAvx2};

#endif

const Rgb565Conversion kPortable{"portable", rowPortable};

const std::vector<const Rgb565Conversion*>& supported() {
    static const std::vector<const Rgb565Conversion*> list = [] {
        std::vector<const Rgb565Conversion*> l;
#if ORVEX_WINDOW_PIXELS_X86
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx2")) l.push_back(&kAvx2);
#endif
        l.push_back(&kPortable);
        return l;
    }();
    return list;
}

}  // namespace

std::vector<const Rgb565Conversion*> supportedRgb565Conversions() { return supported(); }

const Rgb565Conversion& preferredRgb565Conversion() {
    if (std::strcmp(kernels::activeInstructionSet().name, "portable") == 0) return kPortable;
    return *supported().front();
}

}  // namespace orvex::platform::windowpixels
