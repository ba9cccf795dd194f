// The keyed inner loops of the fast blit for each instruction set, and which of them this
// processor runs (KernelChoice.cpp picks among those). The default build must run on any
// x86-64, so the AVX2 and AVX-512 versions are compiled for their functions alone (target
// attributes) and offered only where the processor reports them; every other processor gets
// the portable loop (vectorised for SSE2 on x86-64). The build compiles this file at -O3
// whatever the build type.
#include "platform/display/blit/BlitKernels.h"

#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define ORVEX_BLIT_X86 1
#include <immintrin.h>
#endif

// The AVX-512 kernels are built for AVX-512, except in the test program that runs them on
// a scalar model of the operations they use, which any x86-64 runs.
#if ORVEX_BLIT_X86 && defined(ORVEX_AVX512_MODEL)
#include "platform/testing/Avx512Model.h"
#define ORVEX_AVX512_TARGET target("sse2")
#elif ORVEX_BLIT_X86
#define ORVEX_AVX512_TARGET target("avx512f,avx512bw,avx2")
#endif

namespace orvex::platform::kernels {

namespace {

// One instruction set's rows in one key mode and one walk:
// Rows<T, Mode>::run<Kind>(d, s, w, h, list, keys). byMode turns the run-time mode and the
// list's walk kind into compile-time ones, so that neither is looked at again row by row.
template <template <class, KeyMode> class Rows, class T, KeyMode Mode>
void byKind(Plane d, ConstPlane s, std::int32_t w, std::int32_t h, const RowList& list,
            std::uint32_t srcKey, std::uint32_t destKey) {
    switch (walkKindOf(list)) {
        case WalkKind::Whole:
            return Rows<T, Mode>::template run<WalkKind::Whole>(d, s, w, h, list, T(srcKey),
                                                                T(destKey));
        case WalkKind::Listed:
            return Rows<T, Mode>::template run<WalkKind::Listed>(d, s, w, h, list, T(srcKey),
                                                                 T(destKey));
        case WalkKind::Packed:
            return Rows<T, Mode>::template run<WalkKind::Packed>(d, s, w, h, list, T(srcKey),
                                                                 T(destKey));
    }
}

template <template <class, KeyMode> class Rows, class T>
void byMode(Plane d, ConstPlane s, std::int32_t w, std::int32_t h, const RowList& list,
            KeyMode mode, std::uint32_t srcKey, std::uint32_t destKey) {
    switch (mode) {
        case KeyMode::Source:
            return byKind<Rows, T, KeyMode::Source>(d, s, w, h, list, srcKey, destKey);
        case KeyMode::Destination:
            return byKind<Rows, T, KeyMode::Destination>(d, s, w, h, list, srcKey, destKey);
        case KeyMode::Both:
            return byKind<Rows, T, KeyMode::Both>(d, s, w, h, list, srcKey, destKey);
    }
}

template <class T, KeyMode Mode>
struct PortableRows {
    template <WalkKind Kind>
    static void run(Plane d, ConstPlane s, std::int32_t w, std::int32_t h, const RowList& list,
                    T srcKey, T destKey) {
        for (RowWalk<T, Kind> walk(d, s, w, h, list); walk.next();) {
            if (Mode == KeyMode::Source && walk.solid)
                copyBytes(reinterpret_cast<std::uint8_t*>(walk.target),
                          reinterpret_cast<const std::uint8_t*>(walk.source),
                          std::size_t(walk.count) * sizeof(T));
            else
                selectRow<Mode, T>(walk.target, walk.source, walk.count, srcKey, destKey);
        }
    }
};

// ---- Blends: the rows of a source-keyed blit that hold partly transparent pixels ----

// One such row: where its target, source, colours and alpha begin, and its length.
template <class T>
struct BlendRow {
    T* d;
    const T* s;
    const T* c;
    const std::uint8_t* a;
    std::int32_t n;
};

template <class T>
inline __attribute__((always_inline)) BlendRow<T> blendRowOf(Plane d, ConstPlane s, ConstPlane c,
                                                             ConstPlane a, const Extent& e) {
    const std::ptrdiff_t x = e.begin, y = e.row;
    return BlendRow<T>{reinterpret_cast<T*>(d.pixels + y * d.pitch) + x,
                       reinterpret_cast<const T*>(s.pixels + y * s.pitch) + x,
                       reinterpret_cast<const T*>(c.pixels + y * c.pitch) + x,
                       a.pixels + y * a.pitch + x, std::int32_t(e.end - e.begin)};
}

template <class T>
inline __attribute__((always_inline)) void blendRowPortable(const BlendRow<T>& r, T key) {
    for (std::int32_t i = 0; i < r.n; ++i)
        r.d[i] = blendedPixel<T>(r.s[i], r.c[i], r.a[i], r.d[i], key);
}

template <class T>
void blendPortable(Plane d, ConstPlane s, ConstPlane c, ConstPlane a, const Extent* rows,
                   std::int32_t count, std::uint32_t key) {
    for (std::int32_t i = 0; i < count; ++i)
        blendRowPortable<T>(blendRowOf<T>(d, s, c, a, rows[i]), T(key));
}

#if ORVEX_BLIT_X86

#define ORVEX_AVX2   __attribute__((target("avx2"), always_inline)) inline
#define ORVEX_AVX512 __attribute__((ORVEX_AVX512_TARGET, always_inline)) inline

// ---- AVX2: 32 bytes a step, blends; a row's last step overlaps the one before it ----
// (the rule gives the same answer for a pixel done twice, so the overlap is harmless)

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

template <class T>
ORVEX_AVX2 __m128i equal128(__m128i a, __m128i b) {
    if constexpr (sizeof(T) == 1)
        return _mm_cmpeq_epi8(a, b);
    else if constexpr (sizeof(T) == 2)
        return _mm_cmpeq_epi16(a, b);
    else
        return _mm_cmpeq_epi32(a, b);
}

ORVEX_AVX2 void move32(std::uint8_t* d, const std::uint8_t* s) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s)));
}

// 32 to 128 bytes in four 32-byte moves whose places follow from n without a branch (some
// of them the same move twice): rows of tiles and sprites vary in length from one row to
// the next, and a branch on the length would be mispredicted on many of them.
ORVEX_AVX2 void copy32To128(std::uint8_t* d, const std::uint8_t* s, std::size_t n) {
    const std::size_t second = n < 64 ? n - 32 : 32, third = n > 64 ? n - 64 : 0;
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + second));
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + third));
    const __m256i e = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + n - 32));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), a);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + second), b);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + third), c);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + n - 32), e);
}

ORVEX_AVX2 void copyBytes256(std::uint8_t* d, const std::uint8_t* s, std::size_t n) {
    if (__builtin_expect(n - 32 <= 96, 1)) return copy32To128(d, s, n);  // 32 to 128
    if (n < 32) {
        if (n < 16) return copyBytes(d, s, n);
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n - 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 16), b);
        return;
    }
    std::size_t i = 0;
    for (; n - i > 128; i += 64) {  // long rows: whole 64-byte steps until at most 128 remain
        move32(d + i, s + i);
        move32(d + i + 32, s + i + 32);
    }
    copy32To128(d + i, s + i, n - i);  // 65 to 128 bytes
}

template <class T, KeyMode Mode>
struct Avx2Row {
    __m256i sk, dk;
    T srcKey, destKey;

    // takesSource on 32 bytes: the source pixels where the rule takes them, else the
    // target's.
    ORVEX_AVX2 __m256i select(__m256i sv, __m256i dv) const {
        __m256i take;
        if constexpr (Mode == KeyMode::Source)
            take = _mm256_xor_si256(equal256<T>(sv, sk), _mm256_set1_epi8(-1));
        else if constexpr (Mode == KeyMode::Destination)
            take = equal256<T>(dv, dk);
        else
            take = _mm256_andnot_si256(equal256<T>(sv, sk), equal256<T>(dv, dk));
        return _mm256_blendv_epi8(dv, sv, take);
    }
    ORVEX_AVX2 __m128i select(__m128i sv, __m128i dv) const {
        const __m128i sk128 = _mm256_castsi256_si128(sk), dk128 = _mm256_castsi256_si128(dk);
        __m128i take;
        if constexpr (Mode == KeyMode::Source)
            take = _mm_xor_si128(equal128<T>(sv, sk128), _mm_set1_epi8(-1));
        else if constexpr (Mode == KeyMode::Destination)
            take = equal128<T>(dv, dk128);
        else
            take = _mm_andnot_si128(equal128<T>(sv, sk128), equal128<T>(dv, dk128));
        return _mm_blendv_epi8(dv, sv, take);
    }

    // The last step overlaps the one before it, and its target is read before that step
    // stores: a load that straddles a store just made waits for the store to retire
    // (forwarding fails on a partial overlap), which cost more than the rest of the row.
    // Reading the target early is harmless because the overlapped pixels come out the
    // same from the old target as from the new one.
    ORVEX_AVX2 void operator()(T* d, const T* s, std::int32_t n) const {
        constexpr std::int32_t lanes = 32 / sizeof(T), half = lanes / 2;
        if (n < half) return selectRow<Mode, T>(d, s, n, srcKey, destKey);
        if (n < lanes) {
            const __m128i s0 = load128(s), d0 = load128(d);
            const __m128i s1 = load128(s + n - half), d1 = load128(d + n - half);
            store128(d, select(s0, d0));
            return store128(d + n - half, select(s1, d1));
        }
        const __m256i lastS = load256(s + n - lanes), lastD = load256(d + n - lanes);
        std::int32_t i = 0;
        for (; i + lanes <= n; i += lanes) store256(d + i, select(load256(s + i), load256(d + i)));
        if (i < n) store256(d + n - lanes, select(lastS, lastD));
    }

private:
    static ORVEX_AVX2 __m256i load256(const T* p) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    }
    static ORVEX_AVX2 void store256(T* p, __m256i v) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
    }
    static ORVEX_AVX2 __m128i load128(const T* p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    }
    static ORVEX_AVX2 void store128(T* p, __m128i v) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
    }
};

template <class T, KeyMode Mode>
struct Avx2Rows {
    template <WalkKind Kind>
    __attribute__((target("avx2"))) static void run(Plane d, ConstPlane s, std::int32_t w,
                                                    std::int32_t h, const RowList& list, T srcKey,
                                                    T destKey) {
        const Avx2Row<T, Mode> row{broadcast256<T>(srcKey), broadcast256<T>(destKey), srcKey,
                                   destKey};
        for (RowWalk<T, Kind> walk(d, s, w, h, list); walk.next();) {
            if (Mode == KeyMode::Source && walk.solid)
                copyBytes256(reinterpret_cast<std::uint8_t*>(walk.target),
                             reinterpret_cast<const std::uint8_t*>(walk.source),
                             std::size_t(walk.count) * sizeof(T));
            else
                row(walk.target, walk.source, walk.count);
        }
    }
};

// targetShare on 16 lanes of 16 bits, from 255 - a: its rounding, (q + q / 256) / 256, is
// the high half of q * 257.
ORVEX_AVX2 __m256i targetShares256(__m256i t, __m256i inverse) {
    const __m256i q = _mm256_add_epi16(_mm256_mullo_epi16(t, inverse), _mm256_set1_epi16(128));
    return _mm256_mulhi_epu16(q, _mm256_set1_epi16(257));
}

// blendedPixel from the blend of every lane: where the alpha is 0 or 255 the source, keyed.
ORVEX_AVX2 __m256i keepOpaque256(__m256i blended, __m256i sv, __m256i tv, __m256i opaque,
                                 __m256i keyed) {
    const __m256i out = _mm256_blendv_epi8(blended, sv, _mm256_andnot_si256(keyed, opaque));
    return _mm256_blendv_epi8(out, tv, _mm256_and_si256(keyed, opaque));
}

template <class T>
struct Avx2Blend;

template <>
struct Avx2Blend<std::uint16_t> {
    static constexpr std::int32_t lanes = 16;
    __m256i key;
    ORVEX_AVX2 __m256i step(const BlendRow<std::uint16_t>& r, std::int32_t i) const {
        const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r.s + i));
        const __m256i cv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r.c + i));
        const __m256i tv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r.d + i));
        const __m256i av =
            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r.a + i)));
        const __m256i m5 = _mm256_set1_epi16(31), m6 = _mm256_set1_epi16(63);
        const __m256i inverse = _mm256_sub_epi16(_mm256_set1_epi16(255), av);
        const __m256i red = targetShares256(_mm256_srli_epi16(tv, 11), inverse);
        const __m256i green =
            targetShares256(_mm256_and_si256(_mm256_srli_epi16(tv, 5), m6), inverse);
        const __m256i blue = targetShares256(_mm256_and_si256(tv, m5), inverse);
        const __m256i blended = _mm256_add_epi16(
            cv,
            _mm256_or_si256(
                _mm256_or_si256(_mm256_slli_epi16(red, 11), _mm256_slli_epi16(green, 5)), blue));
        const __m256i whole = _mm256_or_si256(_mm256_cmpeq_epi16(av, _mm256_set1_epi16(255)),
                                              _mm256_cmpeq_epi16(av, _mm256_setzero_si256()));
        return keepOpaque256(blended, sv, tv, whole, _mm256_cmpeq_epi16(sv, key));
    }
};

template <>
struct Avx2Blend<std::uint32_t> {
    static constexpr std::int32_t lanes = 8;
    __m256i key;
    ORVEX_AVX2 __m256i step(const BlendRow<std::uint32_t>& r, std::int32_t i) const {
        const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r.s + i));
        const __m256i cv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r.c + i));
        const __m256i tv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r.d + i));
        const __m256i av =
            _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r.a + i)));
        // Each pixel's 255 - alpha in each of its bytes, then bytes widened to 16-bit lanes
        // the way the pixels are, and the shares packed back the same way.
        const __m256i inverse = _mm256_mullo_epi32(_mm256_sub_epi32(_mm256_set1_epi32(255), av),
                                                   _mm256_set1_epi32(0x01010101));
        const __m256i zero = _mm256_setzero_si256();
        const __m256i low =
            targetShares256(_mm256_unpacklo_epi8(tv, zero), _mm256_unpacklo_epi8(inverse, zero));
        const __m256i high =
            targetShares256(_mm256_unpackhi_epi8(tv, zero), _mm256_unpackhi_epi8(inverse, zero));
        const __m256i blended = _mm256_add_epi8(cv, _mm256_packus_epi16(low, high));
        const __m256i whole = _mm256_or_si256(_mm256_cmpeq_epi32(av, _mm256_set1_epi32(255)),
                                              _mm256_cmpeq_epi32(av, zero));
        return keepOpaque256(blended, sv, tv, whole, _mm256_cmpeq_epi32(sv, key));
    }
};

// Rows shorter than a step go pixel by pixel; the last step overlaps the one before it and is
// worked out first, from the target as it was, as every other step is (a pixel blended twice
// onto its own result would come out wrong).
template <class T>
__attribute__((target("avx2"))) void blendAvx2(Plane d, ConstPlane s, ConstPlane c, ConstPlane a,
                                               const Extent* rows, std::int32_t count,
                                               std::uint32_t key) {
    const Avx2Blend<T> blend{broadcast256<T>(T(key))};
    constexpr std::int32_t lanes = Avx2Blend<T>::lanes;
    for (std::int32_t k = 0; k < count; ++k) {
        const BlendRow<T> r = blendRowOf<T>(d, s, c, a, rows[k]);
        if (r.n < lanes) {
            blendRowPortable<T>(r, T(key));
            continue;
        }
        const __m256i last = blend.step(r, r.n - lanes);
        std::int32_t i = 0;
        for (; i + lanes <= r.n; i += lanes)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(r.d + i), blend.step(r, i));
        if (i < r.n) _mm256_storeu_si256(reinterpret_cast<__m256i*>(r.d + r.n - lanes), last);
    }
}

// ---- AVX-512: 64 bytes a step, masked stores; the row's tail is a masked step ----

template <class T>
struct Lanes512;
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

// The operations the kernels use, on lanes of T under a mask (lanes outside it are
// neither read nor written): the instructions, or in the test program that runs these
// kernels on processors without AVX-512, a scalar model of them.
#ifdef ORVEX_AVX512_MODEL
using namespace avx512_model;
#else
using Vec512 = __m512i;

template <class T>
ORVEX_AVX512 Vec512 broadcast512(T v) {
    if constexpr (sizeof(T) == 1)
        return _mm512_set1_epi8(char(v));
    else if constexpr (sizeof(T) == 2)
        return _mm512_set1_epi16(short(v));
    else
        return _mm512_set1_epi32(int(v));
}

template <class T>
ORVEX_AVX512 Vec512 load512(typename Lanes512<T>::Mask m, const T* p) {
    if constexpr (sizeof(T) == 1)
        return _mm512_maskz_loadu_epi8(m, p);
    else if constexpr (sizeof(T) == 2)
        return _mm512_maskz_loadu_epi16(m, p);
    else
        return _mm512_maskz_loadu_epi32(m, p);
}

template <class T>
ORVEX_AVX512 void store512(typename Lanes512<T>::Mask m, T* p, Vec512 v) {
    if constexpr (sizeof(T) == 1)
        _mm512_mask_storeu_epi8(p, m, v);
    else if constexpr (sizeof(T) == 2)
        _mm512_mask_storeu_epi16(p, m, v);
    else
        _mm512_mask_storeu_epi32(p, m, v);
}

template <class T>
ORVEX_AVX512 typename Lanes512<T>::Mask equal512(typename Lanes512<T>::Mask m, Vec512 a, Vec512 b) {
    if constexpr (sizeof(T) == 1)
        return _mm512_mask_cmpeq_epi8_mask(m, a, b);
    else if constexpr (sizeof(T) == 2)
        return _mm512_mask_cmpeq_epi16_mask(m, a, b);
    else
        return _mm512_mask_cmpeq_epi32_mask(m, a, b);
}

template <class T>
ORVEX_AVX512 typename Lanes512<T>::Mask unequal512(typename Lanes512<T>::Mask m, Vec512 a,
                                                   Vec512 b) {
    if constexpr (sizeof(T) == 1)
        return _mm512_mask_cmpneq_epi8_mask(m, a, b);
    else if constexpr (sizeof(T) == 2)
        return _mm512_mask_cmpneq_epi16_mask(m, a, b);
    else
        return _mm512_mask_cmpneq_epi32_mask(m, a, b);
}

ORVEX_AVX512 Vec512 loadWhole512(const std::uint8_t* p) { return _mm512_loadu_si512(p); }
ORVEX_AVX512 void storeWhole512(std::uint8_t* p, Vec512 v) { _mm512_storeu_si512(p, v); }

// What the blends use: 16-bit lane arithmetic, bytes widened and packed back.
ORVEX_AVX512 Vec512 add8(Vec512 a, Vec512 b) { return _mm512_add_epi8(a, b); }
ORVEX_AVX512 Vec512 add16(Vec512 a, Vec512 b) { return _mm512_add_epi16(a, b); }
ORVEX_AVX512 Vec512 sub16(Vec512 a, Vec512 b) { return _mm512_sub_epi16(a, b); }
ORVEX_AVX512 Vec512 mullo16(Vec512 a, Vec512 b) { return _mm512_mullo_epi16(a, b); }
ORVEX_AVX512 Vec512 mulhi16(Vec512 a, Vec512 b) { return _mm512_mulhi_epu16(a, b); }
ORVEX_AVX512 Vec512 mullo32(Vec512 a, Vec512 b) { return _mm512_mullo_epi32(a, b); }
template <unsigned N>
ORVEX_AVX512 Vec512 srli16(Vec512 a) {
    return _mm512_srli_epi16(a, N);
}
template <unsigned N>
ORVEX_AVX512 Vec512 slli16(Vec512 a) {
    return _mm512_slli_epi16(a, N);
}
ORVEX_AVX512 Vec512 and512(Vec512 a, Vec512 b) { return _mm512_and_si512(a, b); }
ORVEX_AVX512 Vec512 or512(Vec512 a, Vec512 b) { return _mm512_or_si512(a, b); }
// The low 32 bytes to 32 lanes of 16 bits; the low 16 bytes to 16 lanes of 32 bits.
// (the low part taken by a copy: GCC 12 warns of the cast intrinsics' undefined upper part)
ORVEX_AVX512 Vec512 widen8to16(Vec512 a) {
    __m256i low;
    std::memcpy(&low, &a, sizeof low);
    return _mm512_cvtepu8_epi16(low);
}
ORVEX_AVX512 Vec512 widen8to32(Vec512 a) {
    __m128i low;
    std::memcpy(&low, &a, sizeof low);
    return _mm512_maskz_cvtepu8_epi32(__mmask16(0xFFFF),
                                      low);  // (the same: a defined pass-through)
}
// Within each 16 bytes, the low (high) 8 bytes to 16-bit lanes; pack16 undoes the pair.
ORVEX_AVX512 Vec512 unpackLow8(Vec512 a) { return _mm512_unpacklo_epi8(a, _mm512_setzero_si512()); }
ORVEX_AVX512 Vec512 unpackHigh8(Vec512 a) {
    return _mm512_unpackhi_epi8(a, _mm512_setzero_si512());
}
ORVEX_AVX512 Vec512 pack16(Vec512 low, Vec512 high) { return _mm512_packus_epi16(low, high); }
// Lanes of T: b where the mask is set, else a.
template <class T>
ORVEX_AVX512 Vec512 select512(typename Lanes512<T>::Mask m, Vec512 a, Vec512 b) {
    if constexpr (sizeof(T) == 2)
        return _mm512_mask_blend_epi16(m, a, b);
    else
        return _mm512_mask_blend_epi32(m, a, b);
}
#endif

// n bytes copied 64 at a time, a tail of 64 bytes or more as one more step overlapping the
// one before (read before the steps store, as the AVX2 rows do), a shorter row as one masked
// step: a masked store costs more than a whole one.
ORVEX_AVX512 void copyBytes512(std::uint8_t* d, const std::uint8_t* s, std::size_t n) {
    if (n < 64) {
        const __mmask64 within = (std::uint64_t(1) << n) - 1;
        return store512<std::uint8_t>(within, d, load512<std::uint8_t>(within, s));
    }
    const Vec512 last = loadWhole512(s + n - 64);
    std::size_t i = 0;
    for (; i + 64 <= n; i += 64) storeWhole512(d + i, loadWhole512(s + i));
    if (i < n) storeWhole512(d + n - 64, last);
}

template <class T, KeyMode Mode>
struct Avx512Row {
    using Mask = typename Lanes512<T>::Mask;
    Vec512 sk, dk;

    // takesSource on the lanes `within` marks; only the lanes that take the source are
    // stored, so the source-key mode never reads the target at all.
    ORVEX_AVX512 void step(Mask within, T* d, const T* s) const {
        const Vec512 sv = load512<T>(within, s);
        Mask take;
        if constexpr (Mode == KeyMode::Source) {
            take = unequal512<T>(within, sv, sk);
        } else {
            const Vec512 dv = load512<T>(within, d);
            take = equal512<T>(within, dv, dk);
            if constexpr (Mode == KeyMode::Both) take = unequal512<T>(take, sv, sk);
        }
        store512<T>(take, d, sv);
    }

    ORVEX_AVX512 void operator()(T* d, const T* s, std::int32_t n) const {
        constexpr std::int32_t lanes = Lanes512<T>::count;
        std::int32_t i = 0;
        for (; i + lanes <= n; i += lanes) step(Mask(~Mask(0)), d + i, s + i);
        if (i < n) step(Mask((std::uint64_t(1) << (n - i)) - 1), d + i, s + i);
    }
};

template <class T, KeyMode Mode>
struct Avx512Rows {
    template <WalkKind Kind>
    __attribute__((ORVEX_AVX512_TARGET)) static void run(Plane d, ConstPlane s, std::int32_t w,
                                                         std::int32_t h, const RowList& list,
                                                         T srcKey, T destKey) {
        const Avx512Row<T, Mode> row{broadcast512<T>(srcKey), broadcast512<T>(destKey)};
        for (RowWalk<T, Kind> walk(d, s, w, h, list); walk.next();) {
            if (Mode == KeyMode::Source && walk.solid)
                copyBytes512(reinterpret_cast<std::uint8_t*>(walk.target),
                             reinterpret_cast<const std::uint8_t*>(walk.source),
                             std::size_t(walk.count) * sizeof(T));
            else
                row(walk.target, walk.source, walk.count);
        }
    }
};

// targetShare on 32 lanes of 16 bits, as targetShares256 computes it.
ORVEX_AVX512 Vec512 targetShares512(Vec512 t, Vec512 inverse) {
    const Vec512 q = add16(mullo16(t, inverse), broadcast512<std::uint16_t>(128));
    return mulhi16(q, broadcast512<std::uint16_t>(257));
}

template <class T>
struct Avx512Blend;

template <>
struct Avx512Blend<std::uint16_t> {
    using Mask = Lanes512<std::uint16_t>::Mask;
    ORVEX_AVX512 static Vec512 blended(Vec512 cv, Vec512 tv, Vec512 av) {
        const Vec512 m5 = broadcast512<std::uint16_t>(31), m6 = broadcast512<std::uint16_t>(63);
        const Vec512 inverse = sub16(broadcast512<std::uint16_t>(255), av);
        const Vec512 red = targetShares512(srli16<11>(tv), inverse);
        const Vec512 green = targetShares512(and512(srli16<5>(tv), m6), inverse);
        const Vec512 blue = targetShares512(and512(tv, m5), inverse);
        return add16(cv, or512(or512(slli16<11>(red), slli16<5>(green)), blue));
    }
    ORVEX_AVX512 static Vec512 alphaOf(Vec512 bytes) { return widen8to16(bytes); }
};

template <>
struct Avx512Blend<std::uint32_t> {
    using Mask = Lanes512<std::uint32_t>::Mask;
    ORVEX_AVX512 static Vec512 blended(Vec512 cv, Vec512 tv, Vec512 av) {
        // Each pixel's 255 - alpha in each of its bytes (the lanes' top halves stay 0),
        // widened the way the pixels are.
        const Vec512 inverse = mullo32(sub16(broadcast512<std::uint32_t>(255u), av),
                                       broadcast512<std::uint32_t>(0x01010101u));
        const Vec512 low = targetShares512(unpackLow8(tv), unpackLow8(inverse));
        const Vec512 high = targetShares512(unpackHigh8(tv), unpackHigh8(inverse));
        return add8(cv, pack16(low, high));
    }
    ORVEX_AVX512 static Vec512 alphaOf(Vec512 bytes) { return widen8to32(bytes); }
};

// The lanes `within` marks of one step: blended, and where the alpha is 0 or 255 the source,
// keyed; only those lanes are read or written.
template <class T>
ORVEX_AVX512 void blendStep512(typename Lanes512<T>::Mask within, const BlendRow<T>& r,
                               std::int32_t i, Vec512 key) {
    const Vec512 sv = load512<T>(within, r.s + i), cv = load512<T>(within, r.c + i);
    const Vec512 tv = load512<T>(within, r.d + i);
    const Vec512 av = Avx512Blend<T>::alphaOf(load512<std::uint8_t>(within, r.a + i));
    using Mask = typename Lanes512<T>::Mask;
    const Mask opaque = Mask(equal512<T>(within, av, broadcast512<T>(T(255))) |
                             equal512<T>(within, av, broadcast512<T>(T(0))));
    const Mask keyed = equal512<T>(opaque, sv, key);
    const Vec512 out = select512<T>(opaque & ~keyed, Avx512Blend<T>::blended(cv, tv, av), sv);
    store512<T>(Mask(within & ~keyed), r.d + i, out);
}

template <class T>
__attribute__((ORVEX_AVX512_TARGET)) void blendAvx512(Plane d, ConstPlane s, ConstPlane c,
                                                      ConstPlane a, const Extent* rows,
                                                      std::int32_t count, std::uint32_t key) {
    using Mask = typename Lanes512<T>::Mask;
    constexpr std::int32_t lanes = Lanes512<T>::count;
    const Vec512 k = broadcast512<T>(T(key));
    for (std::int32_t j = 0; j < count; ++j) {
        const BlendRow<T> r = blendRowOf<T>(d, s, c, a, rows[j]);
        std::int32_t i = 0;
        for (; i + lanes <= r.n; i += lanes) blendStep512<T>(Mask(~Mask(0)), r, i, k);
        if (i < r.n) blendStep512<T>(Mask((std::uint64_t(1) << (r.n - i)) - 1), r, i, k);
    }
}

#endif  // ORVEX_BLIT_X86

// ---- Unkeyed copies. Rows of tiles and sprites are a few hundred bytes: copied in
// place they cost less than a call to memcpy each; longer rows still go to memcpy ----

constexpr std::size_t kShortRow = 512;

// Copies ask for their target rows further ahead than the keyed walks: a frame's opaque
// layer comes first, into a screen that is rarely in the cache by then (on a Zen with
// slow memory, twelve rows instead of six took the busiest demo frame's world from 4.9 to
// 4.4 screen copies, at 4 % more for a layer drawn again and again into a cached screen).
constexpr std::int32_t kCopyPrefetchRows = 12;

// The target rows before the first one the loop prefetches, asked for at once.
inline void prefetchFirstRows(Plane d, std::size_t rowBytes, std::int32_t h) {
    for (std::int32_t y = 0; y < kCopyPrefetchRows && y < h; ++y)
        prefetchRow(d.pixels + y * d.pitch, rowBytes);
}

// The rows of a copy, each by move(to, from, rowBytes).
template <class Move>
inline __attribute__((always_inline)) void copyRowsBy(Plane d, ConstPlane s, std::size_t rowBytes,
                                                      std::int32_t h, Move move) {
    prefetchFirstRows(d, rowBytes, h);
    for (std::int32_t y = 0; y < h; ++y) {
        if (y + kCopyPrefetchRows < h)
            prefetchRow(d.pixels + (y + kCopyPrefetchRows) * d.pitch, rowBytes);
        move(d.pixels + y * d.pitch, s.pixels + y * s.pitch, rowBytes);
    }
}

void copyPortable(Plane d, ConstPlane s, std::size_t rowBytes, std::int32_t h) {
    if (rowBytes <= kShortRow)
        return copyRowsBy(d, s, rowBytes, h,
                          [](std::uint8_t* to, const std::uint8_t* from, std::size_t n) {
                              copyBytes(to, from, n);
                          });
    copyRowsBy(d, s, rowBytes, h, [](std::uint8_t* to, const std::uint8_t* from, std::size_t n) {
        std::memcpy(to, from, n);
    });
}

#if ORVEX_BLIT_X86
// 32 bytes a step, the last step overlapping the one before.
__attribute__((target("avx2"))) void copyAvx2(Plane d, ConstPlane s, std::size_t rowBytes,
                                              std::int32_t h) {
    if (rowBytes < 32 || rowBytes > kShortRow) return copyPortable(d, s, rowBytes, h);
    prefetchFirstRows(d, rowBytes, h);
    for (std::int32_t y = 0; y < h; ++y) {
        if (y + kCopyPrefetchRows < h)
            prefetchRow(d.pixels + (y + kCopyPrefetchRows) * d.pitch, rowBytes);
        std::uint8_t* to = d.pixels + y * d.pitch;
        const std::uint8_t* from = s.pixels + y * s.pitch;
        std::size_t i = 0;
        for (; i + 32 <= rowBytes; i += 32)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i),
                                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i)));
        if (i < rowBytes)
            _mm256_storeu_si256(
                reinterpret_cast<__m256i*>(to + rowBytes - 32),
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + rowBytes - 32)));
    }
}

// 64 bytes a step, as copyBytes512 moves them.
__attribute__((ORVEX_AVX512_TARGET)) void copyAvx512(Plane d, ConstPlane s, std::size_t rowBytes,
                                                     std::int32_t h) {
    if (rowBytes > kShortRow) return copyPortable(d, s, rowBytes, h);
    prefetchFirstRows(d, rowBytes, h);
    for (std::int32_t y = 0; y < h; ++y) {
        if (y + kCopyPrefetchRows < h)
            prefetchRow(d.pixels + (y + kCopyPrefetchRows) * d.pitch, rowBytes);
        copyBytes512(d.pixels + y * d.pitch, s.pixels + y * s.pitch, rowBytes);
    }
}
#endif  // ORVEX_BLIT_X86

const InstructionSet kPortable{"portable",
                               copyPortable,
                               byMode<PortableRows, std::uint8_t>,
                               byMode<PortableRows, std::uint16_t>,
                               byMode<PortableRows, std::uint32_t>,
                               blendPortable<std::uint16_t>,
                               blendPortable<std::uint32_t>,
                               16};
#if ORVEX_BLIT_X86
const InstructionSet kAvx2{"avx2",
                           copyAvx2,
                           byMode<Avx2Rows, std::uint8_t>,
                           byMode<Avx2Rows, std::uint16_t>,
                           byMode<Avx2Rows, std::uint32_t>,
                           blendAvx2<std::uint16_t>,
                           blendAvx2<std::uint32_t>,
                           256};
const InstructionSet kAvx512{"avx512",
                             copyAvx512,
                             byMode<Avx512Rows, std::uint8_t>,
                             byMode<Avx512Rows, std::uint16_t>,
                             byMode<Avx512Rows, std::uint32_t>,
                             blendAvx512<std::uint16_t>,
                             blendAvx512<std::uint32_t>,
                             256};
#endif

// Asked while the program starts (KernelChoice.cpp reads the setting then): the tables above
// are constants, in place before any start-up code runs.
std::vector<const InstructionSet*> probeSupported() {
    std::vector<const InstructionSet*> supported;
#if ORVEX_BLIT_X86
    __builtin_cpu_init();
#ifdef ORVEX_AVX512_MODEL
    // The model runs anywhere, listed after AVX2: it is there to be asked for.
    if (__builtin_cpu_supports("avx2")) supported.push_back(&kAvx2);
    supported.push_back(&kAvx512);
#else
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw"))
        supported.push_back(&kAvx512);
    if (__builtin_cpu_supports("avx2")) supported.push_back(&kAvx2);
#endif
#endif
    supported.push_back(&kPortable);
    return supported;
}

}  // namespace

std::vector<const InstructionSet*> supportedInstructionSets() {
    static const std::vector<const InstructionSet*> supported = probeSupported();
    return supported;
}

std::vector<std::string> knownInstructionSets() { return {"avx512", "avx2", "portable"}; }

}  // namespace orvex::platform::kernels
