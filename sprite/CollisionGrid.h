/// @file
/// A broad phase for collision tests against many sprites that stay in place (a field of
/// asteroids, the walls of a maze): their rectangles sorted into a uniform grid, so that a
/// moving sprite is tested with Sprite::collidesWith only against those near it, in the
/// order the grid was given them, with the answers testing every one of them would give.
#pragma once
#pragma GCC visibility push(default)

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/Bag.h"

namespace orvex {

class Sprite;

/// @addtogroup sprites
/// @{

/// The sprites of one list, by where their rectangles lie. Built by rebuild(), which a game
/// calls again whenever one of them has moved or its image has changed size (the grid
/// keeps where each one was); removed sprites are forgotten at once.
class CollisionGrid {
public:
    /// Sorts these sprites in, in this order (the order candidates keep).
    void rebuild(const std::vector<Sprite*>& sprites);
    /// Sorts in the sprites of a bag, from its first to its last.
    template <class T>
    void rebuild(TBag<T>& bag) {
        gathered_.clear();
        for (TBagNode<T>* node = bag.first(); node != bag.getRoot(); node = node->next)
            gathered_.push_back(node->item);
        rebuild(gathered_);
    }
    /// Forgets a sprite of the grid (call it before the sprite is deleted); one not in the
    /// grid is ignored.
    void remove(const Sprite* sprite);

    /// The sprites of the grid whose rectangles may meet query's at one of its placements
    /// (the world's wrap copies), in the grid's order: every sprite query collidesWith is
    /// among them. Valid until the next call on the grid.
    const std::vector<Sprite*>& candidates(const Sprite& query);
    /// The first sprite of the grid, in its order, that query collidesWith; nullptr when none.
    Sprite* firstTouched(Sprite& query);

    /// Sprites in the grid, removed ones not counted.
    std::size_t size() const { return alive_; }

private:
    struct Box {
        double left, top, right, bottom;
        bool placed;  // in the cells (false: in always_, or gone)
    };
    void cellsOf(const Box& box, std::int32_t& x0, std::int32_t& y0, std::int32_t& x1,
                 std::int32_t& y1) const;

    std::vector<Sprite*> order_;         // every sprite given, by index; nullptr once removed
    std::vector<std::uint32_t> always_;  // sprites no cell can hold, tested by every query
    std::vector<std::uint32_t> cellStart_, entries_;  // entries_ of cell c: cellStart_[c] on
    std::int32_t columns_ = 0, rows_ = 0;
    double originX_ = 0, originY_ = 0, cell_ = 1, perCell_ = 1;
    std::size_t alive_ = 0;
    std::vector<std::uint32_t> found_;
    std::vector<Sprite*> candidates_;
    std::vector<Sprite*> gathered_;
    std::vector<Box> boxes_;
    std::vector<std::uint32_t> next_;
};

/// @}

}  // namespace orvex
#pragma GCC visibility pop
