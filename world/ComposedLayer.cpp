#include "world/ComposedLayer.h"

#include <algorithm>
#include <typeinfo>

#include "core/Display.h"
#include "core/Game.h"
#include "graphics/Picture.h"
#include "world/MapLayout.h"

namespace orvex {

using namespace platform;

namespace {
// Beyond this many screens of pixels the ring is not worth its memory: tiles that large
// take few blits one by one.
constexpr std::int64_t kMostScreens = 4;
// Frames in a row of composing more than half the ring, before it rests (every cell
// animating), and how long it rests (then, and after a failure) before trying again.
constexpr std::int32_t kWastefulFrames = 8;
constexpr std::int32_t kRestFrames = 120;
constexpr std::int64_t kNoCell = -1;

bool sameRect(const ImageRect& a, const ImageRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
}  // namespace

ComposedLayer::~ComposedLayer() { forget(); }

void ComposedLayer::forget() {
    if (cache_) cache_->release();
    cache_ = nullptr;
    target_ = nullptr;
    shown_.clear();
    cellOf_.clear();
    shownOf_.clear();
}

bool ComposedLayer::fits(const LayerView& view) const {
    return cache_ && target_ == backBuffer && cache_->format() == backBuffer->format() &&
           layout_ == view.layout && blocks_ == view.blocks && blockWidth_ == view.blockWidth &&
           blockHeight_ == view.blockHeight && screenW_ == screenWidth && screenH_ == screenHeight;
}

bool ComposedLayer::rebuild(const LayerView& view) {
    forget();
    // Every cell one frame draws has a place of its own: the cells a screen touches at
    // any offset, and the one more past the seam that the wrapping draw also visits.
    const std::int32_t columns = (screenWidth + view.blockWidth - 1) / view.blockWidth + 2;
    const std::int32_t rows = (screenHeight + view.blockHeight - 1) / view.blockHeight + 2;
    const std::int64_t w = std::int64_t(columns) * view.blockWidth;
    const std::int64_t h = std::int64_t(rows) * view.blockHeight;
    if (w * h > kMostScreens * screenWidth * screenHeight) return false;
    if (!directDraw) return false;
    SurfaceDesc desc;
    desc.flags = kSdCaps | kSdWidth | kSdHeight;
    desc.caps = kCapsOffscreenPlain;
    desc.width = std::int32_t(w);
    desc.height = std::int32_t(h);
    if (directDraw->createSurface(desc, &cache_) != kOk || !cache_) {
        cache_ = nullptr;
        return false;
    }
    if (cache_->format() != backBuffer->format()) {
        forget();
        return false;
    }
    target_ = backBuffer;
    layout_ = view.layout;
    blocks_ = view.blocks;
    layoutChanges_ = view.layout->getChangeCount();
    blockChanges_ = view.blocks->getChangeCount();
    blockWidth_ = view.blockWidth;
    blockHeight_ = view.blockHeight;
    screenW_ = screenWidth;
    screenH_ = screenHeight;
    columns_ = columns;
    rows_ = rows;
    cellOf_.assign(std::size_t(columns) * std::size_t(rows), kNoCell);
    shownOf_.assign(cellOf_.size(), 0);
    return true;
}

bool ComposedLayer::describe(Block* block, std::int32_t blockWidth, std::int32_t blockHeight,
                             Shown* out) const {
    // A block of its own kind draws as it likes: only the plain one is known to draw its
    // image's pixels into its cell and nowhere else.
    if (typeid(*block) != typeid(Block)) return false;
    IOptical* optical = block->getOptical();
    if (!optical) return false;
    Image* image = optical->getImage();
    if (!image || !image->rect || !image->picture) return false;
    Picture* picture = image->picture;
    const ImageRect& r = *image->rect;
    // Exactly one cell, inside its picture: no neighbour shows through and none is covered.
    if (r.right - r.left != blockWidth || r.bottom - r.top != blockHeight) return false;
    if (r.left < 0 || r.top < 0 || r.right > picture->getWidth() || r.bottom > picture->getHeight())
        return false;
    Surface* surface = picture->getSurface();
    if (!surface || surface->format() != cache_->format()) return false;
    *out = Shown{block, image, picture, surface, r, surface->changeCount()};
    return true;
}

bool ComposedLayer::refreshShown(const LayerView& view) {
    for (std::size_t i = 0; i < shown_.size(); ++i) {
        Shown& was = shown_[i];
        if (!was.block) continue;  // a free entry
        Shown now{};
        if (!describe(was.block, view.blockWidth, view.blockHeight, &now)) return false;
        if (now.image == was.image && now.picture == was.picture && now.surface == was.surface &&
            now.changes == was.changes && sameRect(now.rect, was.rect))
            continue;
        was = now;
        for (std::size_t c = 0; c < cellOf_.size(); ++c)
            if (shownOf_[c] == i) cellOf_[c] = kNoCell;
    }
    return true;
}

bool ComposedLayer::composeCells(const LayerView& view) {
    const auto mapColumns = std::int32_t(view.layout->getWidth());
    const auto mapRows = std::int32_t(view.layout->getHeight());
    // Each cell of the view has a place of its own in the ring.
    if (view.lastColumn - view.firstColumn >= columns_ || view.lastRow - view.firstRow >= rows_)
        return false;
    // An entry is in use while a cell of the ring holds what it drew; the others are free
    // (and not asked for their image each frame).
    std::vector<std::uint32_t> uses(shown_.size(), 0);
    for (std::size_t c = 0; c < cellOf_.size(); ++c)
        if (cellOf_[c] != kNoCell) ++uses[shownOf_[c]];

    for (std::int32_t row = view.firstRow; row <= view.lastRow; ++row) {
        const std::int32_t mapRow = row < mapRows ? row : row - mapRows;
        const std::int32_t ringRow = row % rows_;
        for (std::int32_t column = view.firstColumn; column <= view.lastColumn; ++column) {
            const std::int32_t mapColumn = column < mapColumns ? column : column - mapColumns;
            const std::int64_t cell = std::int64_t(mapRow) * mapColumns + mapColumn;
            const std::size_t at =
                std::size_t(ringRow) * std::size_t(columns_) + std::size_t(column % columns_);
            if (cellOf_[at] == cell) continue;

            Block* block =
                view.blocks->getBlock(std::uint32_t(view.layout->getBlock(mapColumn, mapRow)));
            if (!block) return false;
            std::size_t entry = shown_.size();
            std::size_t free = shown_.size();
            for (std::size_t i = 0; i < shown_.size(); ++i) {
                if (shown_[i].block == block && uses[i] != 0) {
                    entry = i;
                    break;
                }
                if (uses[i] == 0 && free == shown_.size()) free = i;
            }
            if (entry == shown_.size()) {
                Shown fresh{};
                if (!describe(block, view.blockWidth, view.blockHeight, &fresh)) return false;
                if (free == shown_.size()) {
                    shown_.push_back(fresh);
                    uses.push_back(0);
                } else {
                    shown_[free] = fresh;
                }
                entry = free;
            }
            if (cellOf_[at] != kNoCell) --uses[shownOf_[at]];
            cellOf_[at] = kNoCell;
            const Shown& s = shown_[entry];
            const Rect from{s.rect.left, s.rect.top, s.rect.right, s.rect.bottom};
            if (cache_->bltFast(std::int32_t(column % columns_) * view.blockWidth,
                                ringRow * view.blockHeight, s.surface, &from, kBltFastWait) != kOk)
                return false;
            cellOf_[at] = cell;
            shownOf_[at] = std::uint32_t(entry);
            ++uses[entry];
            ++composedThisFrame_;
        }
    }
    for (std::size_t i = 0; i < shown_.size(); ++i)
        if (uses[i] == 0) shown_[i].block = nullptr;
    return true;
}

bool ComposedLayer::fillScreen(const LayerView& view) {
    const std::int32_t ringW = columns_ * view.blockWidth;
    const std::int32_t ringH = rows_ * view.blockHeight;
    const std::int32_t x = view.offsetX % ringW, y = view.offsetY % ringH;
    const std::int32_t leftW = std::min(screenWidth, ringW - x), rightW = screenWidth - leftW;
    const std::int32_t topH = std::min(screenHeight, ringH - y), lowH = screenHeight - topH;
    struct Piece {
        std::int32_t toX, toY;
        Rect from;
    };
    const Piece pieces[] = {
        {0, 0, Rect{x, y, x + leftW, y + topH}},
        {leftW, 0, Rect{0, y, rightW, y + topH}},
        {0, topH, Rect{x, 0, x + leftW, lowH}},
        {leftW, topH, Rect{0, 0, rightW, lowH}},
    };
    for (const Piece& p : pieces) {
        if (p.from.right <= p.from.left || p.from.bottom <= p.from.top) continue;
        if (backBuffer->bltFast(p.toX, p.toY, cache_, &p.from, kBltFastWait) != kOk) return false;
    }
    return true;
}

bool ComposedLayer::draw(const LayerView& view) {
    if (restingFrames_ > 0) {
        --restingFrames_;
        return false;
    }
    try {
        composedThisFrame_ = 0;
        if (!fits(view) && !rebuild(view)) {
            restingFrames_ = kRestFrames;
            return false;
        }
        if (view.layout->getChangeCount() != layoutChanges_ ||
            view.blocks->getChangeCount() != blockChanges_) {
            layoutChanges_ = view.layout->getChangeCount();
            blockChanges_ = view.blocks->getChangeCount();
            std::fill(cellOf_.begin(), cellOf_.end(), kNoCell);
            shown_.clear();
        }
        // A cell it cannot show is met again next frame, where the cells before it are
        // composed already: declining costs little, so it does not rest.
        if (!refreshShown(view) || !composeCells(view) || !fillScreen(view)) return false;
        wastefulFrames_ = composedThisFrame_ > columns_ * rows_ / 2 ? wastefulFrames_ + 1 : 0;
        if (wastefulFrames_ >= kWastefulFrames) {
            wastefulFrames_ = 0;
            restingFrames_ = kRestFrames;
        }
        return true;
    } catch (...) {
        // Whatever failed fails again, with its own message, as the cells are drawn one by
        // one.
        forget();
        restingFrames_ = kRestFrames;
        return false;
    }
}

}  // namespace orvex
