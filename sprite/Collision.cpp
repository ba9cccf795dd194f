// Pixel-exact sprite collision: bounding rectangles in screen pixels first, then the two
// one-bit masks laid over each other in the shared scratch areas, word by word.
//
// The masks sit in a union box whose rows are wordsPerRow words long; the mask of the
// one further right is moved right by the distance between the two. Only rows that both
// masks cover can hold a common bit, so only those are laid out, and the move is done
// in one pass per row (whole words, then the remaining bits).
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <limits>

#include "core/Exception.h"
#include "core/Game.h"
#include "graphics/Image.h"
#include "sprite/Sprite.h"
#include "world/AbstractWorld.h"

namespace orvex {

namespace {

constexpr std::uint32_t kUp = 1;
constexpr std::uint32_t kRight = 2;
constexpr std::uint32_t kDown = 4;
constexpr std::uint32_t kLeft = 8;

struct Box {
    std::int64_t left, top, right, bottom;
};

struct Mask {
    const std::uint32_t* words = nullptr;
    std::int64_t wordsPerRow = 0;
    std::int64_t rows = 0;
};

Mask maskOf(Image* image) {
    const std::uint32_t* words = nullptr;
    std::uint32_t rowBits = 0;
    std::uint32_t rows = 0;
    image->getCollisionMask(&words, &rowBits, &rows);
    Mask mask;
    mask.words = words;
    mask.wordsPerRow = rowBits / 32;
    mask.rows = words != nullptr ? rows : 0;
    return mask;
}

// The image's rectangle on the screen, placed with its top-left corner at world (x, y).
Box imageBox(Image* image, float x, float y) {
    Box box;
    box.left = worldToScreenX(x, false);
    box.top = worldToScreenY(y, false);
    box.right = box.left + image->getWidth();
    box.bottom = box.top + image->getHeight();
    return box;
}

// The world's size in screen pixels, by which the placements other than 16 move a box.
struct WorldShift {
    std::int64_t across = 0, down = 0;
};

WorldShift worldShift() {
    const float worldWidth = activeWorld != nullptr ? activeWorld->getWidth() : 0.0f;
    const float worldHeight = activeWorld != nullptr ? activeWorld->getHeight() : 0.0f;
    return {worldToScreenX(worldWidth, true), worldToScreenY(worldHeight, true)};
}

// The box of placement 16 moved to another placement.
Box placed(Box box, std::uint32_t placement, const WorldShift& shift) {
    std::int64_t dx = 0, dy = 0;
    if (placement & kRight) dx += shift.across;
    if (placement & kLeft) dx -= shift.across;
    if (placement & kUp) dy -= shift.down;
    if (placement & kDown) dy += shift.down;
    return {box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
}

// This sprite's rectangle on the screen, unshifted (placement 16), at its construction
// size.
Box unshiftedSpriteBox(const Sprite& sprite) {
    Box box;
    box.left = worldToScreenX(sprite.getX(), false);
    box.top = worldToScreenY(sprite.getY(), false);
    box.right = box.left + sprite.getWidth();
    box.bottom = box.top + sprite.getHeight();
    return box;
}

// This sprite's rectangle on the screen for one placement, at its construction size.
Box spriteBox(const Sprite& sprite, std::uint32_t placement) {
    const WorldShift shift = placement == 16 ? WorldShift{} : worldShift();
    return placed(unshiftedSpriteBox(sprite), placement, shift);
}

bool boxesMeet(const Box& a, const Box& b) {
    if (a.bottom < b.top) return false;
    if (a.top > b.bottom) return false;
    if (a.right < b.left) return false;
    if (a.left > b.right) return false;
    return true;
}

// Makes both scratch areas hold at least `needed` bytes. New areas are taken before the
// old ones are given back, so a failure leaves the old pair in place.
void ensureScratchAreas(std::int64_t needed) {
    const bool tooSmall = needed > collisionTestAreaSize;
    if (!tooSmall && collisionTestArea1 != nullptr && collisionTestArea2 != nullptr) return;
    if (tooSmall) {
        platform::informational(std::cerr)
            << "Temp testing area for collisions not big enough - allocating new block...."
            << std::endl;
    }
    const std::int64_t size = tooSmall ? needed : collisionTestAreaSize;
    if (size <= 0 || size > std::numeric_limits<std::int32_t>::max()) {
        throw Exception("Unable to allocate memory for collision testing.");
    }
    void* area1 = std::calloc(static_cast<std::size_t>(size), 1);
    void* area2 = std::calloc(static_cast<std::size_t>(size), 1);
    if (area1 == nullptr || area2 == nullptr) {
        std::free(area1);
        std::free(area2);
        throw Exception("Unable to allocate memory for collision testing.");
    }
    std::free(collisionTestArea1);
    std::free(collisionTestArea2);
    collisionTestArea1 = area1;
    collisionTestArea2 = area2;
    collisionTestAreaSize = static_cast<std::int32_t>(size);
}

}  // namespace

bool Sprite::collidesWith(Sprite* other) {
    return collidesWithImage(other->getImage(), other->getX(), other->getY());
}

bool Sprite::collidesWithImage(Image* image, float imageX, float imageY) {
    if (image == nullptr || getImage() == nullptr) return false;
    std::uint32_t placements[9];
    std::uint32_t count = 0;
    placements[count++] = 16;
    const bool wrapsX = activeWorld != nullptr && activeWorld->isWrapX();
    const bool wrapsY = activeWorld != nullptr && activeWorld->isWrapY();
    if (wrapsX) {
        placements[count++] = kLeft;
        placements[count++] = kRight;
    }
    if (wrapsY) {
        placements[count++] = kUp;
        placements[count++] = kDown;
    }
    if (wrapsX && wrapsY) {
        placements[count++] = kUp | kLeft;
        placements[count++] = kUp | kRight;
        placements[count++] = kDown | kLeft;
        placements[count++] = kDown | kRight;
    }
    // The boxes differ between placements only by the world's size: converted once, as
    // each laser bolt and flame is tested against every asteroid every frame.
    const Box unshifted = unshiftedSpriteBox(*this);
    const Box b = imageBox(image, imageX, imageY);
    WorldShift shift;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (i == 1) shift = worldShift();  // placement 16 alone needs none
        if (boxesMeet(placed(unshifted, placements[i], shift), b) &&
            pixelsOverlap(image, imageX, imageY, placements[i])) {
            return true;
        }
    }
    return false;
}

bool Sprite::boundsOverlap(Image* image, float imageX, float imageY, std::uint32_t placement) {
    if (image == nullptr) return false;
    return boxesMeet(spriteBox(*this, placement), imageBox(image, imageX, imageY));
}

bool Sprite::pixelsOverlap(Image* image, float imageX, float imageY, std::uint32_t placement) {
    Image* own = getImage();
    if (own == nullptr || image == nullptr) return false;
    const Mask maskA = maskOf(own);
    const Mask maskB = maskOf(image);
    const Box a = spriteBox(*this, placement);
    const Box b = imageBox(image, imageX, imageY);

    const std::int64_t left = a.left < b.left ? a.left : b.left;
    const std::int64_t right = a.right > b.right ? a.right : b.right;
    const std::int64_t top = a.top < b.top ? a.top : b.top;
    const std::int64_t bottom = a.bottom > b.bottom ? a.bottom : b.bottom;
    const std::int64_t spanWidth = right - left;
    const std::int64_t spanHeight = bottom - top;
    const std::int64_t wordsPerRow = spanWidth / 32 + 1;
    if (spanHeight <= 0) return false;  // no row to compare
    ensureScratchAreas(4 * wordsPerRow * spanHeight);

    // Rows of the union box that each mask fills; a current image taller or wider than
    // the sprite's construction size is cut at the box.
    const std::int64_t rowA = a.top - top;
    const std::int64_t rowB = b.top - top;
    const std::int64_t endA = rowA + maskA.rows < spanHeight ? rowA + maskA.rows : spanHeight;
    const std::int64_t endB = rowB + maskB.rows < spanHeight ? rowB + maskB.rows : spanHeight;
    const std::int64_t firstRow = rowA > rowB ? rowA : rowB;
    const std::int64_t endRow = endA < endB ? endA : endB;
    if (firstRow >= endRow) return false;

    // The one further right (B when level) moves by the distance between the two.
    const bool aMoves = a.left > b.left;
    const Mask& still = aMoves ? maskB : maskA;
    const Mask& moving = aMoves ? maskA : maskB;
    const std::int64_t stillRow0 = aMoves ? rowB : rowA;
    const std::int64_t movingRow0 = aMoves ? rowA : rowB;
    auto* stillArea = static_cast<std::uint32_t*>(aMoves ? collisionTestArea2 : collisionTestArea1);
    auto* movingArea =
        static_cast<std::uint32_t*>(aMoves ? collisionTestArea1 : collisionTestArea2);
    const std::int64_t shift = aMoves ? a.left - b.left : b.left - a.left;
    const std::int64_t wordShift = shift / 32;
    const unsigned bitShift = static_cast<unsigned>(shift % 32);

    const std::int64_t stillWords =
        still.wordsPerRow < wordsPerRow ? still.wordsPerRow : wordsPerRow;
    const std::int64_t movingWords =
        moving.wordsPerRow < wordsPerRow ? moving.wordsPerRow : wordsPerRow;
    // Only words where both can have bits: the still mask covers [0, stillWords), the
    // moved one [wordShift, wordShift + movingWords] (one more for the carried bits).
    std::int64_t endWord = wordShift + movingWords + 1;
    if (stillWords < endWord) endWord = stillWords;
    if (wordsPerRow < endWord) endWord = wordsPerRow;
    if (wordShift >= endWord) return false;

    for (std::int64_t row = firstRow; row < endRow; ++row) {
        const std::uint32_t* stillSource = still.words + (row - stillRow0) * still.wordsPerRow;
        const std::uint32_t* movingSource = moving.words + (row - movingRow0) * moving.wordsPerRow;
        std::uint32_t* stillOut = stillArea + row * wordsPerRow;
        std::uint32_t* movingOut = movingArea + row * wordsPerRow;
        for (std::int64_t k = wordShift; k < endWord; ++k) {
            const std::int64_t source = k - wordShift;
            std::uint32_t word = source < movingWords ? movingSource[source] << bitShift : 0u;
            if (bitShift != 0 && source >= 1 && source - 1 < movingWords) {
                word |= movingSource[source - 1] >> (32u - bitShift);
            }
            movingOut[k] = word;
            stillOut[k] = stillSource[k];
        }
        for (std::int64_t k = wordShift; k < endWord; ++k) {
            if ((stillOut[k] & movingOut[k]) != 0) return true;
        }
    }
    return false;
}

}  // namespace orvex
