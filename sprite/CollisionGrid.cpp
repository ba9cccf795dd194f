// The broad phase: rectangles in screen pixels without the view's origin (the view moves
// every rectangle alike), each widened by a margin that covers what collidesWith's own
// conversions (truncated to whole pixels, the view's origin taken off in float) can move an
// edge, so that a pair whose rectangles meet there always shares a cell here.
#include "sprite/CollisionGrid.h"

#include <algorithm>
#include <cmath>

#include "core/Game.h"
#include "graphics/Image.h"
#include "sprite/Sprite.h"
#include "world/AbstractWorld.h"

namespace orvex {

namespace {

// Pixels each rectangle is widened by on every side.
constexpr double kMargin = 3;
// Beyond this many pixels from the world's origin, float positions lose whole pixels: such
// sprites are tested by every query.
constexpr double kFarthest = 1 << 22;
constexpr std::int32_t kMostCells = 256;  // across and down

double pixelsAcross(float x) { return double(x) * screenWidth / worldunits::kAcross; }
double pixelsDown(float y) { return double(y) * screenHeight / worldunits::kDown; }

bool near(double v) { return std::isfinite(v) && std::fabs(v) < kFarthest; }

}  // namespace

void CollisionGrid::rebuild(const std::vector<Sprite*>& sprites) {
    order_ = sprites;
    always_.clear();
    alive_ = sprites.size() - std::size_t(std::count(sprites.begin(), sprites.end(), nullptr));
    boxes_.resize(sprites.size());
    Box all{0, 0, 0, 0, false};
    double largest = 16;
    bool any = false;
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        boxes_[i].placed = false;
        Image* image = sprites[i] != nullptr ? sprites[i]->getImage() : nullptr;
        if (image == nullptr) {  // collidesWith is false for it now; its image may come
            if (sprites[i] != nullptr) always_.push_back(std::uint32_t(i));
            continue;
        }
        const double left = pixelsAcross(sprites[i]->getX()), top = pixelsDown(sprites[i]->getY());
        if (!near(left) || !near(top) || image->getWidth() > kFarthest ||
            image->getHeight() > kFarthest) {
            always_.push_back(std::uint32_t(i));
            continue;
        }
        const Box b{left - kMargin, top - kMargin, left + image->getWidth() + kMargin,
                    top + image->getHeight() + kMargin, true};
        boxes_[i] = b;
        largest = std::max({largest, b.right - b.left, b.bottom - b.top});
        all = any ? Box{std::min(all.left, b.left), std::min(all.top, b.top),
                        std::max(all.right, b.right), std::max(all.bottom, b.bottom), true}
                  : b;
        any = true;
    }
    // Cells as large as the largest rectangle (each then meets at most four of them), fewer
    // and larger when the sprites are spread too far for that.
    cell_ = std::max(
        {largest, (all.right - all.left) / kMostCells, (all.bottom - all.top) / kMostCells});
    perCell_ = 1 / cell_;
    originX_ = all.left;
    originY_ = all.top;
    columns_ = any ? std::min(kMostCells, std::int32_t((all.right - all.left) / cell_) + 1) : 0;
    rows_ = any ? std::min(kMostCells, std::int32_t((all.bottom - all.top) / cell_) + 1) : 0;

    // Counted, then placed: every cell's sprites lie together, in the given order.
    const std::size_t cells = std::size_t(columns_) * std::size_t(rows_);
    cellStart_.assign(cells + 1, 0);
    auto eachCell = [&](std::size_t i, auto visit) {
        std::int32_t x0, y0, x1, y1;
        cellsOf(boxes_[i], x0, y0, x1, y1);
        for (std::int32_t y = y0; y <= y1; ++y)
            for (std::int32_t x = x0; x <= x1; ++x)
                visit(std::size_t(y) * std::size_t(columns_) + std::size_t(x));
    };
    for (std::size_t i = 0; i < sprites.size(); ++i)
        if (boxes_[i].placed) eachCell(i, [&](std::size_t c) { ++cellStart_[c + 1]; });
    for (std::size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
    entries_.resize(cellStart_[cells]);
    next_.assign(cellStart_.begin(), cellStart_.end() - 1);
    for (std::size_t i = 0; i < sprites.size(); ++i)
        if (boxes_[i].placed)
            eachCell(i, [&](std::size_t c) { entries_[next_[c]++] = std::uint32_t(i); });
}

void CollisionGrid::cellsOf(const Box& box, std::int32_t& x0, std::int32_t& y0, std::int32_t& x1,
                            std::int32_t& y1) const {
    // Clamped to the grid: a rectangle beyond its edge meets the edge's cells, which hold
    // every sprite that lies as far out.
    auto column = [&](double x) {
        return std::int32_t(std::clamp((x - originX_) * perCell_, 0.0, double(columns_ - 1)));
    };
    auto row = [&](double y) {
        return std::int32_t(std::clamp((y - originY_) * perCell_, 0.0, double(rows_ - 1)));
    };
    x0 = column(box.left);
    x1 = column(box.right);
    y0 = row(box.top);
    y1 = row(box.bottom);
}

void CollisionGrid::remove(const Sprite* sprite) {
    for (Sprite*& s : order_)
        if (s == sprite && s != nullptr) {
            s = nullptr;
            --alive_;
            return;
        }
}

const std::vector<Sprite*>& CollisionGrid::candidates(const Sprite& query) {
    found_.assign(always_.begin(), always_.end());
    const double left = pixelsAcross(query.getX()), top = pixelsDown(query.getY());
    if (!near(left) || !near(top)) {  // every sprite, then
        found_.clear();
        for (std::size_t i = 0; i < order_.size(); ++i) found_.push_back(std::uint32_t(i));
    } else if (columns_ > 0) {
        // The query's placements, as collidesWith makes them: moved by the world's size
        // across and down where it wraps.
        const bool wrapsX = activeWorld != nullptr && activeWorld->isWrapX();
        const bool wrapsY = activeWorld != nullptr && activeWorld->isWrapY();
        const double across = wrapsX ? double(worldToScreenX(activeWorld->getWidth(), true)) : 0.0;
        const double down = wrapsY ? double(worldToScreenY(activeWorld->getHeight(), true)) : 0.0;
        for (int dy = wrapsY ? -1 : 0; dy <= (wrapsY ? 1 : 0); ++dy)
            for (int dx = wrapsX ? -1 : 0; dx <= (wrapsX ? 1 : 0); ++dx) {
                const Box b{left + dx * across - 1, top + dy * down - 1,
                            left + dx * across + query.getWidth() + 1,
                            top + dy * down + query.getHeight() + 1, true};
                std::int32_t x0, y0, x1, y1;
                cellsOf(b, x0, y0, x1, y1);
                for (std::int32_t y = y0; y <= y1; ++y)
                    for (std::int32_t x = x0; x <= x1; ++x) {
                        const std::size_t c =
                            std::size_t(y) * std::size_t(columns_) + std::size_t(x);
                        found_.insert(found_.end(), entries_.begin() + cellStart_[c],
                                      entries_.begin() + cellStart_[c + 1]);
                    }
            }
        std::sort(found_.begin(), found_.end());
        found_.erase(std::unique(found_.begin(), found_.end()), found_.end());
    }
    candidates_.clear();
    for (const std::uint32_t i : found_)
        if (order_[i] != nullptr) candidates_.push_back(order_[i]);
    return candidates_;
}

Sprite* CollisionGrid::firstTouched(Sprite& query) {
    for (Sprite* s : candidates(query))
        if (query.collidesWith(s)) return s;
    return nullptr;
}

}  // namespace orvex
