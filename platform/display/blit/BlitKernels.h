/// @file
/// Internal to platform/display/blit: the inner loops of the fast blit. One rule says which pixels
/// a keyed blit writes (takesSource); the portable loop applies it pixel by pixel as a branchless
/// select that the compiler turns into vector compares and blends, and BlitKernels.cpp applies the
/// same rule with AVX2 and AVX-512 and says which of these versions the processor runs
/// (KernelChoice.h picks the one in use).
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

enum class KeyMode { Source, Destination, Both };

// True where the source pixel goes in: with the source key, source pixels equal to it are
// skipped; with the destination key, only target pixels equal to it are written; with
// both, a pixel is written where the target shows its key and the source does not.
template <KeyMode Mode, class T>
inline __attribute__((always_inline)) bool takesSource(T source, T target, T srcKey, T destKey) {
    if constexpr (Mode == KeyMode::Source)
        return source != srcKey;
    else if constexpr (Mode == KeyMode::Destination)
        return target == destKey;
    else
        return (target == destKey) & (source != srcKey);  // no branch: stays a vector mask
}

// One row of a blit that has something to draw: its row and the columns outside which
// there is nothing, relative to the rectangle's top left; `solid` when no pixel between
// them is the source key, so that a source-keyed row is a plain copy. Eight bytes: a frame
// reads one for each row it draws, and surfaces are at most 16384 pixels a side (the span
// table refuses pictures beyond 32767 by 65535 all the same).
struct Extent {
    std::uint16_t row, begin, end;
    bool solid;
};

// What a source-keyed blit draws: `count` rows of `rows`, or every row whole when rows is
// nullptr; with `packed`, the rows' source pixels one after another, read from there.
struct RowList {
    const Extent* rows;
    std::int32_t count;
    const std::uint8_t* packed;
};

// A row of the walk, from an extent or a whole row of any size.
struct Piece {
    std::int32_t row, begin, end;
    bool solid;
};

// Tiles and sprites touch short rows far apart in a screen that does not stay in the
// cache: the processor's own prefetch does not see that pattern coming, so every loop over
// whole rows asks for the target row (and the keyed loops for the source row) this far
// ahead by hand (the unkeyed copies further, kCopyPrefetchRows).
constexpr std::int32_t kPrefetchRows = 6;

inline __attribute__((always_inline)) void prefetchRow(const std::uint8_t* row, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; i += 64) __builtin_prefetch(row + i, 1, 3);
    __builtin_prefetch(row + bytes - 1, 1, 3);
}

// Sheets are larger than the cache too, and a tile's rows lie a sheet's width apart.
inline __attribute__((always_inline)) void prefetchSourceRow(const std::uint8_t* row,
                                                             std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; i += 64) __builtin_prefetch(row + i, 0, 3);
    __builtin_prefetch(row + bytes - 1, 0, 3);
}

// How a blit's rows are walked: every row whole (no list), the rows of a list read from the
// picture, or the rows of a list read from their packed copy.
enum class WalkKind { Whole, Listed, Packed };

inline WalkKind walkKindOf(const RowList& list) {
    return !list.rows ? WalkKind::Whole : list.packed ? WalkKind::Packed : WalkKind::Listed;
}

// Walks the rows of a w x h blit: those of the list, each confined to its extent, or
// (list.rows nullptr) every row whole, prefetching the rows ahead of whole rows:
//     for (RowWalk<T, Kind> walk(d, s, w, h, list); walk.next();)
//         row(walk.target, walk.source, walk.count);
// A walker rather than a function taking the row's work, so that the work, compiled for
// one instruction set, can be inlined into a loop compiled for the same set. The kind
// (walkKindOf the list) is fixed for the walk: decided once a blit, not once a row.
template <class T, WalkKind Kind>
struct RowWalk {
    // The rows before the first one prefetched in the walk are asked for at once.
    RowWalk(Plane d, ConstPlane s, std::int32_t w, std::int32_t h, const RowList& list)
        : dst(d),
          src(s),
          width(w),
          total(Kind == WalkKind::Whole ? h : list.count),
          rows(list.rows),
          cursor(list.packed) {
        std::size_t ahead = 0;
        for (std::int32_t i = 0; i < kPrefetchRows && i < total; ++i) {
            const Piece e = piece(i);
            const std::ptrdiff_t column = std::ptrdiff_t(e.begin) * std::ptrdiff_t(sizeof(T));
            const std::size_t bytes = std::size_t(e.end - e.begin) * sizeof(T);
            prefetchRow(dst.pixels + e.row * dst.pitch + column, bytes);
            if (Kind == WalkKind::Packed)
                ahead += bytes;
            else
                prefetchSourceRow(src.pixels + e.row * src.pitch + column, bytes);
        }
        if (Kind == WalkKind::Packed && ahead) prefetchSourceRow(cursor, ahead);
    }

    inline __attribute__((always_inline)) bool next() {
        if (++index >= total) return false;
        const Piece e = piece(index);
        std::uint8_t* to = dst.pixels + e.row * dst.pitch + e.begin * std::ptrdiff_t(sizeof(T));
        count = e.end - e.begin;
        const std::uint8_t* from;
        if constexpr (Kind == WalkKind::Packed) {
            from = cursor;
            cursor += std::size_t(count) * sizeof(T);
        } else {
            from = src.pixels + e.row * src.pitch + e.begin * std::ptrdiff_t(sizeof(T));
        }
        target = reinterpret_cast<T*>(to);
        source = reinterpret_cast<const T*>(from);
        solid = e.solid;
        // Whole rows: the same columns some rows down. The pieces of a row list vary in
        // place and length, and their prefetch cost more than it saved; the processor's
        // own prefetch follows them.
        if (Kind == WalkKind::Whole && index + kPrefetchRows < total) {
            const std::size_t bytes = std::size_t(count) * sizeof(T);
            prefetchRow(to + kPrefetchRows * dst.pitch, bytes);
            prefetchSourceRow(from + kPrefetchRows * src.pitch, bytes);
        }
        return true;
    }

    T* target = nullptr;
    const T* source = nullptr;
    std::int32_t count = 0;
    bool solid = false;  // no source pixel of this row's piece is the key

private:
    inline __attribute__((always_inline)) Piece piece(std::int32_t at) const {
        if constexpr (Kind == WalkKind::Whole) {
            return Piece{at, 0, width, false};
        } else {
            const Extent e = rows[at];
            return Piece{e.row, e.begin, e.end, e.solid};
        }
    }

    Plane dst;
    ConstPlane src;
    std::int32_t width, total;
    const Extent* rows;
    const std::uint8_t* cursor;  // the next piece's packed source (Packed)
    std::int32_t index = -1;
};

// The rule applied pixel by pixel; rows of source and target never alias.
template <KeyMode Mode, class T>
inline __attribute__((always_inline)) void selectRow(T* __restrict d, const T* __restrict s,
                                                     std::int32_t n, T srcKey, T destKey) {
    for (std::int32_t i = 0; i < n; ++i) {
        const T sv = s[i], dv = d[i];
        d[i] = takesSource<Mode>(sv, dv, srcKey, destKey) ? sv : dv;
    }
}

// n bytes from s to d (not overlapping), 16 bytes a step with the last step overlapping the
// one before, and fixed-size moves below that: a row of a tile is too short to be worth a
// call to memcpy.
inline __attribute__((always_inline)) void copyBytes(std::uint8_t* __restrict d,
                                                     const std::uint8_t* __restrict s,
                                                     std::size_t n) {
    if (n >= 16) {
        std::size_t i = 0;
        for (; i + 16 <= n; i += 16) __builtin_memcpy(d + i, s + i, 16);
        if (i < n) __builtin_memcpy(d + n - 16, s + n - 16, 16);
    } else if (n >= 8) {
        __builtin_memcpy(d, s, 8);
        __builtin_memcpy(d + n - 8, s + n - 8, 8);
    } else if (n >= 4) {
        __builtin_memcpy(d, s, 4);
        __builtin_memcpy(d + n - 4, s + n - 4, 4);
    } else if (n >= 2) {
        __builtin_memcpy(d, s, 2);
        __builtin_memcpy(d + n - 2, s + n - 2, 2);
    } else if (n == 1) {
        *d = *s;
    }
}

// Source-over of one channel of a colour onto the target's at alpha a (0 to 255), in the
// channel's own width (5, 6 or 8 bits), rounded as Tiled's renderer rounds it (measured over
// every colour, alpha and target at 8 bits): the colour premultiplied by its alpha,
// (p + p / 256 + 128) / 256 with p = c * a and every division cut, which is c * a / 255
// rounded but a step below it for a few products, plus the target's share, t * (255 - a) /
// 255 rounded to the nearest integer. Two roundings instead of one: under layers stacked a
// dozen deep a single rounding drifts up to five steps from what Tiled shows. Alpha 0 leaves
// the target and 255 gives the colour, and the sum never passes the channel's largest value,
// so whole pixels add without carries. The premultiplied colour is kept beside the picture
// (PartialPixels.h): a blend adds the target's share to it, one multiply a channel, which
// the vector kernels compute in 16-bit lanes, where every step of it fits.
inline __attribute__((always_inline)) std::uint32_t premultipliedChannel(std::uint32_t c,
                                                                         std::uint32_t a) {
    const std::uint32_t p = c * a;
    return (p + (p >> 8) + 128) >> 8;
}
inline __attribute__((always_inline)) std::uint32_t targetShare(std::uint32_t t, std::uint32_t a) {
    const std::uint32_t q = t * (255 - a) + 128;
    return (q + (q >> 8)) >> 8;
}
inline __attribute__((always_inline)) std::uint32_t blendChannel(std::uint32_t c, std::uint32_t t,
                                                                 std::uint32_t a) {
    return premultipliedChannel(c, a) + targetShare(t, a);
}

// A whole pixel, channel by channel: 5-6-5 at 16 bits; at 32 bits every byte, the unused top
// one too (0 in pictures and screens alike, and 0 over 0 stays 0).
inline std::uint16_t premultipliedPixel(std::uint16_t c, std::uint32_t a) {
    return std::uint16_t(premultipliedChannel(c >> 11, a) << 11 |
                         premultipliedChannel(c >> 5 & 63, a) << 5 |
                         premultipliedChannel(c & 31, a));
}
inline std::uint32_t premultipliedPixel(std::uint32_t c, std::uint32_t a) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= premultipliedChannel(c >> shift & 255, a) << shift;
    return out;
}
// premultiplied (premultipliedPixel) over the target.
inline __attribute__((always_inline)) std::uint16_t blendPixel(std::uint16_t premultiplied,
                                                               std::uint16_t t, std::uint32_t a) {
    return std::uint16_t(premultiplied + (targetShare(t >> 11, a) << 11 |
                                          targetShare(t >> 5 & 63, a) << 5 |
                                          targetShare(t & 31, a)));
}
inline __attribute__((always_inline)) std::uint32_t blendPixel(std::uint32_t premultiplied,
                                                               std::uint32_t t, std::uint32_t a) {
    std::uint32_t share = 0;
    for (int shift = 0; shift < 32; shift += 8) share |= targetShare(t >> shift & 255, a) << shift;
    return premultiplied + share;
}

// What a source-keyed blit from a picture with partly transparent pixels writes to a pixel
// (PartialPixels.h): at alpha 0 or 255 the picture's own pixel, keyed as ever, as a row
// without partial pixels draws it (alpha 0 shows the key, unless a new key was set without
// the pixels taking it); between, its premultiplied colour blended onto the target.
template <class T>
inline __attribute__((always_inline)) T blendedPixel(T source, T premultiplied, std::uint8_t alpha,
                                                     T target, T key) {
    if (alpha == 0 || alpha == 255) return source != key ? source : target;
    return blendPixel(premultiplied, target, alpha);
}

// The rows of a source-keyed blit that hold partly transparent pixels, blended pixel by
// pixel (blendedPixel): `count` rows of `rows`, relative to the top-left of the target, the
// source, its premultiplied colours and its alpha (one byte a pixel).
using BlendBlit = void (*)(Plane d, ConstPlane s, ConstPlane colours, ConstPlane alpha,
                           const Extent* rows, std::int32_t count, std::uint32_t key);

// One keyed blit of w x h pixels of one width (1, 2 or 4 bytes): the rows of the list.
using KeyedBlit = void (*)(Plane d, ConstPlane s, std::int32_t w, std::int32_t h,
                           const RowList& list, KeyMode mode, std::uint32_t srcKey,
                           std::uint32_t destKey);

// An unkeyed copy of h rows of rowBytes bytes each (rows never overlap).
using RowCopy = void (*)(Plane d, ConstPlane s, std::size_t rowBytes, std::int32_t h);

struct InstructionSet {
    const char* name;
    RowCopy copy;
    KeyedBlit keyed8, keyed16, keyed32;
    BlendBlit blend16, blend32;  // 8-bit pictures keep no partial pixels
    // The fewest bytes of opaque pixels between or beside the partial ones of a blended row
    // that are keyed apart rather than blended with them. Apart, they save blend steps, but
    // the pieces beside them become rows of their own: one vector step each however short
    // (pixel by pixel under AVX2's 32 bytes), so only a long opaque piece pays.
    std::int32_t keyApart;
};

// The variants this processor can run, widest first; the last is the portable one.
std::vector<const InstructionSet*> supportedInstructionSets();
// The names of every variant this build holds, supported here or not.
std::vector<std::string> knownInstructionSets();

}  // namespace orvex::platform::kernels
