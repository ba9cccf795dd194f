/// @file
/// Internal to world/: an opaque map layer composed once into a picture two cells larger
/// than the screen each way, used as a ring as the view scrolls, so that a frame draws only
/// the cells that came into view and fills the screen with at most four rectangle copies.
///
/// It shows what drawing the cells one by one would, pixel for pixel, or declines: every
/// cell must hold a plain Block whose image is exactly one block in size and lies inside
/// its picture. What the cache shows is checked each frame against the layout's and the
/// block table's change counts, each shown block's image (an animation moves on), and the
/// change count of the surface that image is cut from (anything written into a tile).
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/Image.h"
#include "platform/platform.h"

namespace orvex {

class Block;
class BlockTable;
class MapLayout;
class Picture;

#pragma GCC visibility push(hidden)

/// The cells one frame of a map layer draws: virtual columns firstColumn..lastColumn and
/// rows firstRow..lastRow (past the map's far edge on a wrapping axis, once round), with the
/// screen's top-left at map pixel (offsetX, offsetY).
struct LayerView {
    const MapLayout* layout;
    const BlockTable* blocks;
    std::int32_t blockWidth, blockHeight;
    std::int32_t offsetX, offsetY;
    std::int32_t firstColumn, firstRow, lastColumn, lastRow;
};

class ComposedLayer {
public:
    ComposedLayer() = default;
    ~ComposedLayer();
    ComposedLayer(const ComposedLayer&) = delete;
    ComposedLayer& operator=(const ComposedLayer&) = delete;

    /// Draws the view onto the back buffer from the cache, bringing it up to date first.
    /// False when the view cannot be shown that way this frame (nothing drawn that the cells
    /// drawn one by one would not cover): the caller draws them so, with their own failures.
    bool draw(const LayerView& view);

private:
    // What a block showed when its cells were composed.
    struct Shown {
        Block* block;
        Image* image;
        Picture* picture;
        platform::Surface* surface;
        ImageRect rect;
        std::uint64_t changes;
    };

    bool fits(const LayerView& view) const;
    bool rebuild(const LayerView& view);
    void forget();
    bool describe(Block* block, std::int32_t blockWidth, std::int32_t blockHeight,
                  Shown* out) const;
    bool refreshShown(const LayerView& view);
    bool composeCells(const LayerView& view);
    bool fillScreen(const LayerView& view);

    platform::Surface* cache_ = nullptr;
    platform::Surface* target_ = nullptr;  // the back buffer it was made for
    const MapLayout* layout_ = nullptr;
    const BlockTable* blocks_ = nullptr;
    std::uint64_t layoutChanges_ = 0, blockChanges_ = 0;
    std::int32_t blockWidth_ = 0, blockHeight_ = 0, screenW_ = 0, screenH_ = 0;
    std::int32_t columns_ = 0, rows_ = 0;  // cells of the ring
    std::vector<Shown> shown_;
    // Per cell of the ring: the map cell it holds (-1: none yet, or out of date) and the
    // entry of shown_ that drew it.
    std::vector<std::int64_t> cellOf_;
    std::vector<std::uint32_t> shownOf_;
    // Frames in a row that composed more cells than they showed (every tile animating):
    // the cache then only adds a copy, so it rests a while.
    std::int32_t wastefulFrames_ = 0, restingFrames_ = 0;
    std::int32_t composedThisFrame_ = 0;
};

#pragma GCC visibility pop

}  // namespace orvex
