// Pixel collision masks: one bit per pixel of an image, 1 for solid, read straight from
// the surface memory. The device context is taken and given back around the build, as
// the per-pixel reading it replaces did, so a surface that refuses it still says so.
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/Exception.h"
#include "graphics/HeldDeviceContext.h"
#include "graphics/Image.h"
#include "graphics/Picture.h"
#include "platform/platform.h"

namespace orvex {

using namespace platform;

namespace {

// Which raw values of a format show exactly the transparent colour.
struct TransparentValues {
    PixelFormat format = PixelFormat::Rgb565;
    ColorRef colour = 0;
    bool any = false;  // does some value stand for the colour (`value`, the first)
    std::uint32_t value = 0;
    std::array<bool, 256> indexed{};  // Indexed8: every palette index of that colour
    bool single = true;               // Indexed8: at most one index has it

    TransparentValues(PixelFormat f, ColorRef c, const Palette* palette) : format(f), colour(c) {
        if (f == PixelFormat::Indexed8) {
            int matches = 0;
            for (std::uint32_t i = 0; i < 256; ++i) {
                indexed[i] = pixelToColour(f, i, palette) == c;
                if (indexed[i] && matches++ == 0) value = i;
            }
            any = matches > 0;
            single = matches <= 1;
        } else {
            value = colourToPixel(f, c);
            if (f == PixelFormat::Xrgb8888) value &= 0x00FFFFFFu;
            any = pixelToColour(f, value) == c;
        }
    }
};

// Bit j of the result is set when pixel j of count (at most 32) is solid.
template <typename Raw, typename IsSolid>
std::uint32_t packRun(const std::uint8_t* row, int count, IsSolid isSolid) {
    Raw values[32];
    std::memcpy(values, row, std::size_t(count) * sizeof(Raw));
    std::uint32_t bits = 0;
    for (int j = 0; j < count; ++j) bits |= std::uint32_t(isSolid(values[j])) << j;
    return bits;
}

#if defined(__SSE2__)
// Whole words of 32 pixels: one compare per vector, the results gathered with movemask.
// Each returns the bits of the pixels equal to key (the transparent ones).
std::uint32_t equal32x8(const std::uint8_t* row, std::uint8_t key) {
    const __m128i k = _mm_set1_epi8(char(key));
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 16));
    return std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(a, k))) |
           (std::uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(b, k))) << 16);
}

std::uint32_t equal32x16(const std::uint8_t* row, std::uint16_t key) {
    const __m128i k = _mm_set1_epi16(short(key));
    std::uint32_t bits = 0;
    for (int half = 0; half < 2; ++half) {
        const auto* p = reinterpret_cast<const __m128i*>(row + 32 * half);
        const __m128i a = _mm_cmpeq_epi16(_mm_loadu_si128(p), k);
        const __m128i b = _mm_cmpeq_epi16(_mm_loadu_si128(p + 1), k);
        bits |= std::uint32_t(_mm_movemask_epi8(_mm_packs_epi16(a, b))) << (16 * half);
    }
    return bits;
}

// n (8 or 16) groups of 4 pixels.
std::uint32_t equalX32(const std::uint8_t* row, std::uint32_t key, int groupsOf8) {
    const __m128i k = _mm_set1_epi32(int(key));
    const __m128i colourBits = _mm_set1_epi32(0x00FFFFFF);  // the top byte is no colour
    std::uint32_t bits = 0;
    for (int group = 0; group < groupsOf8; ++group) {
        const auto* p = reinterpret_cast<const __m128i*>(row + 32 * group);
        const __m128i a = _mm_cmpeq_epi32(_mm_and_si128(_mm_loadu_si128(p), colourBits), k);
        const __m128i b = _mm_cmpeq_epi32(_mm_and_si128(_mm_loadu_si128(p + 1), colourBits), k);
        bits |= std::uint32_t(
                    _mm_movemask_epi8(_mm_packs_epi16(_mm_packs_epi32(a, b), _mm_setzero_si128())) &
                    0xFF)
                << (8 * group);
    }
    return bits;
}
#endif

constexpr std::uint32_t lowBits(int count) {
    return count >= 32 ? 0xFFFFFFFFu : (1u << count) - 1u;
}

// Bits of `count` pixels from row, 1 for solid. The vector loads may read up to 63 bytes
// past the last of them: that is the next row's memory, or for the last row the 64 bytes
// of slack every surface keeps after it, so they never leave the surface's memory.
std::uint32_t packInside(const TransparentValues& t, const std::uint8_t* row, int count) {
    const std::uint32_t wanted = lowBits(count);
    if (!t.any) return wanted;
    switch (t.format) {
        case PixelFormat::Indexed8:
#if defined(__SSE2__)
            if (t.single) return ~equal32x8(row, std::uint8_t(t.value)) & wanted;
#endif
            return packRun<std::uint8_t>(row, count, [&](std::uint8_t p) { return !t.indexed[p]; });
        case PixelFormat::Rgb565: {
            const auto key = std::uint16_t(t.value);
#if defined(__SSE2__)
            return ~equal32x16(row, key) & wanted;
#else
            return packRun<std::uint16_t>(row, count, [key](std::uint16_t p) { return p != key; });
#endif
        }
        case PixelFormat::Xrgb8888: {
            const std::uint32_t key = t.value;
#if defined(__SSE2__)
            return ~equalX32(row, key, count <= 16 ? 2 : 4) & wanted;
#else
            return packRun<std::uint32_t>(
                row, count, [key](std::uint32_t p) { return (p & 0x00FFFFFFu) != key; });
#endif
        }
    }
    return 0;
}

}  // namespace

void Image::buildCollisionMask() {
    if (collisionMask) return;

    // An inverted rectangle counts as empty rather than as a huge one.
    const std::int64_t w = std::max<std::int64_t>(0, std::int64_t(rect->right) - rect->left);
    const std::int64_t h = std::max<std::int64_t>(0, std::int64_t(rect->bottom) - rect->top);
    const std::uint32_t rowBits = std::uint32_t(w + 32 - (w % 32));
    const std::uint32_t wordsPerRow = rowBits / 32;
    const std::uint32_t rows = std::uint32_t(h);
    std::unique_ptr<std::uint32_t[]> mask(new std::uint32_t[std::size_t(wordsPerRow) * rows]());

    Surface* surface = picture ? picture->getSurface() : nullptr;
    HeldDeviceContext dc(surface);
    if (!dc.acquire())
        throw Exception(
            "Unable to the handle to the sprite surface to generate bitmask for pixel-mode "
            "collision detection.");

    // An 8-bit surface's values are read through its own palette, the display's when it has none.
    const TransparentValues transparent(surface->format(), picture->getTransparentColour(),
                                        surface->palette());
    const std::int64_t surfaceWidth = surface->width(), surfaceHeight = surface->height();
    const std::size_t pixelBytes = std::size_t(bytesPerPixel(surface->format()));
    const std::uint8_t* pixels = surface->pixels();
    const std::int64_t pitch = surface->pitch();

    for (std::uint32_t i = 0; i < rows; ++i) {
        const std::int64_t y = std::int64_t(rect->top) + i;
        const bool rowInside = y >= 0 && y < surfaceHeight;
        std::uint32_t* words = mask.get() + std::size_t(i) * wordsPerRow;
        for (std::uint32_t k = 0; k < wordsPerRow; ++k) {
            const std::int64_t first = std::int64_t(rect->left) + std::int64_t(k) * 32;
            const int count = int(std::min<std::int64_t>(32, w - std::int64_t(k) * 32));
            if (count <= 0) break;  // the spare bits past the width stay 0
            if (rowInside && first >= 0 && first + count <= surfaceWidth) {
                words[k] = packInside(transparent,
                                      pixels + y * pitch + first * std::int64_t(pixelBytes), count);
                continue;
            }
            // Partly outside the picture: outside pixels have no colour, so they are solid.
            std::uint32_t bits = 0;
            for (int j = 0; j < count; ++j) {
                const std::int64_t x = first + j;
                bool solid = true;
                if (rowInside && x >= 0 && x < surfaceWidth)
                    solid = (packInside(transparent,
                                        pixels + y * pitch + x * std::int64_t(pixelBytes), 1) &
                             1u) != 0;
                bits |= std::uint32_t(solid) << j;
            }
            words[k] = bits;
        }
    }

    if (!dc.release())
        throw Exception(
            "Unable to release handle to sprite surface after generated pixel-mode collision "
            "detection bitmask.");
    collisionMask = mask.release();
    maskRowBits = rowBits;
    maskWordsPerRow = wordsPerRow;
    maskRows = rows;
}

void Image::getCollisionMask(const std::uint32_t** words, std::uint32_t* rowBits,
                             std::uint32_t* rows) {
    buildCollisionMask();
    if (words) *words = collisionMask;
    if (rowBits) *rowBits = maskRowBits;
    if (rows) *rows = maskRows;
}

}  // namespace orvex
