// The pixel collision test done the plain way, one bit at a time: clear both areas
// whole, copy the masks in at the union's left edge, move the one further right one bit
// per step, compare word by word. The engine must give the same answer for every input;
// this is the yardstick of the tests and the benchmark, never used by the engine.
//
// Mask rows and words are cut at the union box (a current image larger than the
// sprite's construction size must not spill out of it).
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/Game.h"
#include "graphics/Image.h"
#include "sprite/Sprite.h"
#include "world/AbstractWorld.h"

namespace literal {

struct Area {
    std::vector<std::uint32_t> words;
    std::int64_t bytes = 32000;
};

struct Placed {
    const std::uint32_t* words;
    std::int64_t wordsPerRow, rows;
    std::int64_t left, top, right, bottom;
};

inline bool pixelsOverlap(const Placed& a, const Placed& b, Area& area1, Area& area2) {
    const std::int64_t left = a.left < b.left ? a.left : b.left;
    const std::int64_t right = a.right > b.right ? a.right : b.right;
    const std::int64_t top = a.top < b.top ? a.top : b.top;
    const std::int64_t bottom = a.bottom > b.bottom ? a.bottom : b.bottom;
    const std::int64_t spanWidth = right - left;
    const std::int64_t spanHeight = bottom - top;
    const std::int64_t wordsPerRow = spanWidth / 32 + 1;
    const std::int64_t needed = 4 * wordsPerRow * spanHeight;
    if (needed > area1.bytes) area1.bytes = area2.bytes = needed;
    area1.words.resize(std::size_t(area1.bytes / 4));
    area2.words.resize(std::size_t(area2.bytes / 4));
    std::memset(area1.words.data(), 0, area1.words.size() * 4);
    std::memset(area2.words.data(), 0, area2.words.size() * 4);

    auto copy = [&](const Placed& p, std::uint32_t* into) {
        for (std::int64_t i = 0; i < p.rows; ++i) {
            const std::int64_t row = i + p.top - top;
            if (row >= spanHeight) break;
            for (std::int64_t k = 0; k < p.wordsPerRow && k < wordsPerRow; ++k)
                into[row * wordsPerRow + k] = p.words[i * p.wordsPerRow + k];
        }
    };
    copy(a, area1.words.data());
    copy(b, area2.words.data());

    const std::int64_t shift = a.left > b.left ? a.left - b.left : b.left - a.left;
    std::uint32_t* moved = a.left > b.left ? area1.words.data() : area2.words.data();
    for (std::int64_t row = 0; row < spanHeight; ++row) {
        std::uint32_t* words = moved + row * wordsPerRow;
        for (std::int64_t step = 0; step < shift; ++step) {
            std::uint32_t carry = 0;
            for (std::int64_t k = 0; k < wordsPerRow; ++k) {
                const std::uint32_t top_bit = words[k] >> 31;
                words[k] = (words[k] << 1) | carry;
                carry = top_bit;
            }
        }
    }
    for (std::int64_t i = 0; i < spanHeight * wordsPerRow; ++i)
        if ((area1.words[std::size_t(i)] & area2.words[std::size_t(i)]) != 0) return true;
    return false;
}

inline Placed placeMask(orvex::Image* image, std::int64_t x, std::int64_t y, std::int64_t w,
                        std::int64_t h) {
    const std::uint32_t* words = nullptr;
    std::uint32_t rowBits = 0, rows = 0;
    image->getCollisionMask(&words, &rowBits, &rows);
    return Placed{words, rowBits / 32, words ? std::int64_t(rows) : 0, x, y, x + w, y + h};
}

// The sprite side of one placement (1 up, 2 right, 4 down, 8 left).
inline Placed placeSprite(orvex::Sprite& sprite, std::uint32_t placement) {
    using orvex::activeWorld;
    const float worldWidth = activeWorld ? activeWorld->getWidth() : 0.0f;
    const float worldHeight = activeWorld ? activeWorld->getHeight() : 0.0f;
    std::int64_t x = orvex::worldToScreenX(sprite.getX(), false);
    std::int64_t y = orvex::worldToScreenY(sprite.getY(), false);
    if (placement & 2) x += orvex::worldToScreenX(worldWidth, true);
    if (placement & 8) x -= orvex::worldToScreenX(worldWidth, true);
    if (placement & 1) y -= orvex::worldToScreenY(worldHeight, true);
    if (placement & 4) y += orvex::worldToScreenY(worldHeight, true);
    return placeMask(sprite.getImage(), x, y, sprite.getWidth(), sprite.getHeight());
}

inline Placed placeImage(orvex::Image* image, float x, float y) {
    return placeMask(image, orvex::worldToScreenX(x, false), orvex::worldToScreenY(y, false),
                     image->getWidth(), image->getHeight());
}

inline bool boundsOverlap(const Placed& a, const Placed& b) {
    return !(a.bottom < b.top || a.top > b.bottom || a.right < b.left || a.left > b.right);
}

inline bool collides(orvex::Sprite& sprite, orvex::Image* image, float x, float y, Area& area1,
                     Area& area2) {
    std::vector<std::uint32_t> placements{16};
    const bool wrapsX = orvex::activeWorld && orvex::activeWorld->isWrapX();
    const bool wrapsY = orvex::activeWorld && orvex::activeWorld->isWrapY();
    if (wrapsX) placements.insert(placements.end(), {8, 2});
    if (wrapsY) placements.insert(placements.end(), {1, 4});
    if (wrapsX && wrapsY) placements.insert(placements.end(), {9, 3, 12, 6});
    const Placed b = placeImage(image, x, y);
    for (std::uint32_t placement : placements) {
        const Placed a = placeSprite(sprite, placement);
        if (boundsOverlap(a, b) && pixelsOverlap(a, b, area1, area2)) return true;
    }
    return false;
}

}  // namespace literal
