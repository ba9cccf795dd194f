// The keyed inner loops of the fast blit for each instruction set, and the choice among
// them. The default build must run on any x86-64, so the AVX2 and AVX-512 versions are
// compiled for their units alone and taken only where the processor reports them; every
// other processor gets the portable loops (vectorised for SSE2 on x86-64).
#pragma GCC optimize("O3")

#include <mutex>

#include "platform/BlitKernels.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Left undefined on other targets, where each #if below reads it as 0 and drops the vector loops
// together with their table entries.
#define ORVEX_BLIT_X86 1
#include <immintrin.h>
#endif

namespace orvex::platform::kernels {

namespace {

// Turns the run-time mode into one of three loops, so the choice is made once per blit and not per
// pixel. The casts keep the low bytes of a key: for 16-bit pixels 0x0001F81F compares as 0xF81F.
template <class T>
void portable(Plane d, ConstPlane s, std::int32_t w, std::int32_t h, int mode, std::uint32_t srcKey,
              std::uint32_t destKey) {
    if (mode == kSrcOnly)
        srcKeyed<T>(d, s, w, h, T(srcKey));
    else if (mode == kDestOnly)
        destKeyed<T>(d, s, w, h, T(destKey));
    else
        bothKeyed<T>(d, s, w, h, T(srcKey), T(destKey));
}

#if ORVEX_BLIT_X86

// The helpers must carry the instruction set of the rows functions that call them: the compiler
// will not inline such intrinsics into a function built for plain x86-64.
#define ORVEX_AVX2   __attribute__((target("avx2"), always_inline)) inline
#define ORVEX_AVX512 __attribute__((target("avx512f,avx512bw,avx2"), always_inline)) inline

// ---- AVX2: 32 bytes a step, blends; a row's last step overlaps the one before it ----
// (the select is idempotent, so pixels done twice come out the same)

template <class T>
ORVEX_AVX2 __m256i broadcast256(T v) {
    if constexpr (sizeof(T) == 1)
        return _mm256_set1_epi8(char(v));
    else if constexpr (sizeof(T) == 2)
        return _mm256_set1_epi16(short(v));
    else
        return _mm256_set1_epi32(int(v));
}

template <class T>
ORVEX_AVX2 __m256i equal256(__m256i a, __m256i b) {
    if constexpr (sizeof(T) == 1)
        return _mm256_cmpeq_epi8(a, b);
    else if constexpr (sizeof(T) == 2)
        return _mm256_cmpeq_epi16(a, b);
    else
        return _mm256_cmpeq_epi32(a, b);
}

// Writes all 32 bytes back, unchanged pixels included, so both pointers need 32 accessible bytes.
// The loads and stores are the unaligned kind, since a rectangle may start at any column.
template <class T, int Mode>
ORVEX_AVX2 void step256(T* d, const T* s, __m256i sk, __m256i dk) {
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
    const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
    __m256i take;  // all ones where the source pixel goes in
    if constexpr (Mode == kSrcOnly) {
        // AVX2 has no "not equal" for integers, so the equality mask is inverted.
        take = _mm256_xor_si256(equal256<T>(sv, sk), _mm256_set1_epi8(-1));
    } else if constexpr (Mode == kDestOnly) {
        take = equal256<T>(dv, dk);
    } else {
        // andnot inverts its first operand, so the source comparison must come first: not the
        // source key, and the target key.
        take = _mm256_andnot_si256(equal256<T>(sv, sk), equal256<T>(dv, dk));
    }
    // The blend looks at the top bit of each byte. The comparisons fill a whole pixel with ones or
    // zeros, so this byte blend serves all three pixel widths.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_blendv_epi8(dv, sv, take));
}

template <class T, int Mode>
__attribute__((target("avx2"))) void rows256(Plane dst, ConstPlane src, std::int32_t w,
                                             std::int32_t h, T srcKey, T destKey) {
    constexpr std::int32_t lanes = 32 / sizeof(T);
    // The closing step below starts at w - lanes, which here would lie before the row. The shared
    // loops are inlined, so they too are compiled for AVX2.
    if (w < lanes) {  // too narrow for one step
        if constexpr (Mode == kSrcOnly)
            srcKeyed<T>(dst, src, w, h, srcKey);
        else if constexpr (Mode == kDestOnly)
            destKeyed<T>(dst, src, w, h, destKey);
        else
            bothKeyed<T>(dst, src, w, h, srcKey, destKey);
        return;
    }
    const __m256i sk = broadcast256<T>(srcKey), dk = broadcast256<T>(destKey);
    for (std::int32_t y = 0; y < h; ++y) {
        // The check keeps the prefetch inside the rectangle: with h = 10, rows 0 to 3 ask for rows
        // 6 to 9.
        if (y + kPrefetchRows < h)
            prefetchRow(dst.pixels + (y + kPrefetchRows) * dst.pitch, std::size_t(w) * sizeof(T));
        T* d = reinterpret_cast<T*>(dst.pixels + y * dst.pitch);
        const T* s = reinterpret_cast<const T*>(src.pixels + y * src.pitch);
        std::int32_t i = 0;
        for (; i + lanes <= w; i += lanes) step256<T, Mode>(d + i, s + i, sk, dk);
        // With 16-bit pixels and w = 37, whole steps cover 0 to 31 and this one covers 21 to 36,
        // doing 21 to 31 again.
        if (i < w) step256<T, Mode>(d + w - lanes, s + w - lanes, sk, dk);
    }
}

// Makes the mode a template argument, so the steps inside the loops carry no branch on it.
template <class T>
__attribute__((target("avx2"))) void avx2(Plane d, ConstPlane s, std::int32_t w, std::int32_t h,
                                          int mode, std::uint32_t srcKey, std::uint32_t destKey) {
    if (mode == kSrcOnly)
        rows256<T, kSrcOnly>(d, s, w, h, T(srcKey), T(destKey));
    else if (mode == kDestOnly)
        rows256<T, kDestOnly>(d, s, w, h, T(srcKey), T(destKey));
    else
        rows256<T, kBoth>(d, s, w, h, T(srcKey), T(destKey));
}

// ---- AVX-512: 64 bytes a step, masked stores; the row's tail is a masked step ----

template <class T>
struct Lanes512;
// A mask has one bit per pixel, so count is both the width of Mask and 64 / sizeof(T). The general
// template has no body: another pixel type fails to compile.
template <>
struct Lanes512<std::uint8_t> {
    using Mask = __mmask64;
    static constexpr std::int32_t count = 64;
};
template <>
struct Lanes512<std::uint16_t> {
    using Mask = __mmask32;
    static constexpr std::int32_t count = 32;
};
template <>
struct Lanes512<std::uint32_t> {
    using Mask = __mmask16;
    static constexpr std::int32_t count = 16;
};

template <class T>
ORVEX_AVX512 __m512i broadcast512(T v) {
    if constexpr (sizeof(T) == 1)
        return _mm512_set1_epi8(char(v));
    else if constexpr (sizeof(T) == 2)
        return _mm512_set1_epi16(short(v));
    else
        return _mm512_set1_epi32(int(v));
}

// Lanes whose bit is clear come back as zero and their memory is not touched, so the vector may
// reach past the end of the row.
template <class T>
ORVEX_AVX512 __m512i load512(typename Lanes512<T>::Mask m, const T* p) {
    if constexpr (sizeof(T) == 1)
        return _mm512_maskz_loadu_epi8(m, p);
    else if constexpr (sizeof(T) == 2)
        return _mm512_maskz_loadu_epi16(m, p);
    else
        return _mm512_maskz_loadu_epi32(m, p);
}

// Memory under a clear bit keeps its value, so pixels that stay need no read and blend first.
template <class T>
ORVEX_AVX512 void store512(typename Lanes512<T>::Mask m, T* p, __m512i v) {
    if constexpr (sizeof(T) == 1)
        _mm512_mask_storeu_epi8(p, m, v);
    else if constexpr (sizeof(T) == 2)
        _mm512_mask_storeu_epi16(p, m, v);
    else
        _mm512_mask_storeu_epi32(p, m, v);
}

// Lanes outside m report 0 whatever they hold. Without that, a key of 0 would match the zeros
// load512 leaves beyond the end of the row.
template <class T>
ORVEX_AVX512 typename Lanes512<T>::Mask equal512(typename Lanes512<T>::Mask m, __m512i a,
                                                 __m512i b) {
    if constexpr (sizeof(T) == 1)
        return _mm512_mask_cmpeq_epi8_mask(m, a, b);
    else if constexpr (sizeof(T) == 2)
        return _mm512_mask_cmpeq_epi16_mask(m, a, b);
    else
        return _mm512_mask_cmpeq_epi32_mask(m, a, b);
}

// Here a nonzero key is the case that needs m: the zeroed lanes beyond the row differ from it and
// would otherwise be stored.
template <class T>
ORVEX_AVX512 typename Lanes512<T>::Mask unequal512(typename Lanes512<T>::Mask m, __m512i a,
                                                   __m512i b) {
    if constexpr (sizeof(T) == 1)
        return _mm512_mask_cmpneq_epi8_mask(m, a, b);
    else if constexpr (sizeof(T) == 2)
        return _mm512_mask_cmpneq_epi16_mask(m, a, b);
    else
        return _mm512_mask_cmpneq_epi32_mask(m, a, b);
}

// `within` masks the lanes of the row; only the lanes that take the source are stored,
// so the source-key mode never reads the target at all.
template <class T, int Mode>
ORVEX_AVX512 void step512(typename Lanes512<T>::Mask within, T* d, const T* s, __m512i sk,
                          __m512i dk) {
    const __m512i sv = load512<T>(within, s);
    typename Lanes512<T>::Mask take;
    if constexpr (Mode == kSrcOnly) {
        take = unequal512<T>(within, sv, sk);
    } else {
        const __m512i dv = load512<T>(within, d);
        take = equal512<T>(within, dv, dk);
        // Using the target matches as the mask joins both conditions: if lanes 0 to 2 match
        // (0b111) and lane 1 holds the source key, take becomes 0b101.
        if constexpr (Mode == kBoth) take = unequal512<T>(take, sv, sk);
    }
    store512<T>(take, d, sv);
}

// Narrow rows need no separate path: when w is below lanes, whole is 0 and the masked tail step
// does the entire row.
template <class T, int Mode>
__attribute__((target("avx512f,avx512bw,avx2"))) void rows512(Plane dst, ConstPlane src,
                                                              std::int32_t w, std::int32_t h,
                                                              T srcKey, T destKey) {
    using Mask = typename Lanes512<T>::Mask;
    constexpr std::int32_t lanes = Lanes512<T>::count;
    // The cast cuts the 64 ones to the width of the mask, 0xFFFF for 32-bit pixels.
    const Mask all = Mask(~std::uint64_t(0));
    const std::int32_t rest = w % lanes;
    // For 70 pixels of 16 bits, rest is 6, tail 0x3F and whole 64. With 8-bit pixels rest can
    // reach 63, so the shifted one must be 64 bits wide.
    const Mask tail = Mask(rest == 0 ? 0 : (std::uint64_t(1) << rest) - 1);
    const std::int32_t whole = w - rest;
    const __m512i sk = broadcast512<T>(srcKey), dk = broadcast512<T>(destKey);
    for (std::int32_t y = 0; y < h; ++y) {
        if (y + kPrefetchRows < h)
            prefetchRow(dst.pixels + (y + kPrefetchRows) * dst.pitch, std::size_t(w) * sizeof(T));
        T* d = reinterpret_cast<T*>(dst.pixels + y * dst.pitch);
        const T* s = reinterpret_cast<const T*>(src.pixels + y * src.pitch);
        for (std::int32_t i = 0; i < whole; i += lanes) step512<T, Mode>(all, d + i, s + i, sk, dk);
        if (rest) step512<T, Mode>(tail, d + whole, s + whole, sk, dk);
    }
}

template <class T>
__attribute__((target("avx512f,avx512bw,avx2"))) void avx512(Plane d, ConstPlane s, std::int32_t w,
                                                             std::int32_t h, int mode,
                                                             std::uint32_t srcKey,
                                                             std::uint32_t destKey) {
    if (mode == kSrcOnly)
        rows512<T, kSrcOnly>(d, s, w, h, T(srcKey), T(destKey));
    else if (mode == kDestOnly)
        rows512<T, kDestOnly>(d, s, w, h, T(srcKey), T(destKey));
    else
        rows512<T, kBoth>(d, s, w, h, T(srcKey), T(destKey));
}

#endif  // ORVEX_BLIT_X86

// Holds just a literal and function addresses, so it is set up at compile time and can be used
// during static construction.
const InstructionSet kPortable{"portable", portable<std::uint8_t>, portable<std::uint16_t>,
                               portable<std::uint32_t>};
#if ORVEX_BLIT_X86
const InstructionSet kAvx2{"avx2", avx2<std::uint8_t>, avx2<std::uint16_t>, avx2<std::uint32_t>};
const InstructionSet kAvx512{"avx512", avx512<std::uint8_t>, avx512<std::uint16_t>,
                             avx512<std::uint32_t>};
#endif

// One per process. The probe fills supported, which then stays as it is; after that, active points
// to one of its entries.
struct Choice {
    std::once_flag probed;
    std::vector<const InstructionSet*> supported;
    const InstructionSet* active = &kPortable;
};

// A function-local static is built on first use, so a call from another file's static constructor
// works too. The probe runs once, so later calls keep a choice made by useInstructionSet.
Choice& choice() {
    static Choice c;
    std::call_once(c.probed, [] {
#if ORVEX_BLIT_X86
        // Fills the data __builtin_cpu_supports reads; needed when this runs before the runtime's
        // own constructors have done so.
        __builtin_cpu_init();
        // Both are required: the masked operations on 8-bit and 16-bit pixels belong to AVX-512BW,
        // those on 32-bit pixels to AVX-512F.
        if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw"))
            c.supported.push_back(&kAvx512);
        if (__builtin_cpu_supports("avx2")) c.supported.push_back(&kAvx2);
#endif
        // Added without a test, so front() always has an entry to return. The order of these
        // pushes is what makes front() the widest set.
        c.supported.push_back(&kPortable);
        c.active = c.supported.front();
    });
    return c;
}

}  // namespace

// The caller gets its own copy of the list; the pointers in it refer to static tables and stay
// valid.
std::vector<const InstructionSet*> supportedInstructionSets() { return choice().supported; }

const InstructionSet& activeInstructionSet() { return *choice().active; }

// Calling choice() first makes the probe run before the selection, which it would otherwise
// overwrite later. Names must match exactly, so "AVX2" is refused where "avx2" is accepted.
bool useInstructionSet(const std::string& name) {
    Choice& c = choice();
    if (name.empty()) {
        c.active = c.supported.front();
        return true;
    }
    for (const InstructionSet* set : c.supported) {
        if (name == set->name) {
            c.active = set;
            return true;
        }
    }
    return false;
}

}  // namespace orvex::platform::kernels
