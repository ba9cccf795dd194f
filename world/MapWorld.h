// Tile-map worlds, and the kind of world whose scroll position can be set from outside so
// that it can serve as a layer of a parallax world.
#pragma once

#include <cstdint>

#include "world/AbstractWorld.h"

namespace orvex {

class MapLayout;
class BlockTable;

class ParallaxSupportingWorld : public AbstractWorld {
public:
    ParallaxSupportingWorld() = default;
    ~ParallaxSupportingWorld() override = default;

    // offsetX / offsetY under direct offset control, else derived from the view.
    float getBackgroundOffsetX() override;
    float getBackgroundOffsetY() override;

    // Freezes the offsets the current view gives and from then on takes them only from
    // the two setters. There is no way back; calling it again changes nothing.
    void enableDirectOffsetControl();
    bool hasDirectOffsetControl() const { return directOffsetControl; }
    // Throw unless direct offset control is enabled.
    void setBackgroundOffsetX(float x);
    void setBackgroundOffsetY(float y);

    bool transparent = false;       // draw blocks with their source colour key
    bool destinationKeyed = false;  // draw blocks with the destination colour key

protected:
    bool directOffsetControl = false;
    float offsetX = 0;
    float offsetY = 0;
};

// A world painted from a grid of blockWidth x blockHeight pixel tiles. The layout, the
// block table and the blocks are not owned.
class MapWorld : public ParallaxSupportingWorld {
public:
    // The layout must exist; the block size starts at 32 x 32.
    MapWorld(BlockTable* blocks, MapLayout* layout);
    ~MapWorld() override = default;

    // Stores the block size and resizes the world to the map's extent in world units,
    // replacing any size set before. Throws "Block size must not be zero." for a 0 side.
    void setBlockSize(std::uint32_t width, std::uint32_t height);
    std::uint32_t getBlockWidth() const { return blockWidth; }
    std::uint32_t getBlockHeight() const { return blockHeight; }

    // Draws the cells that intersect the screen, continuing across the seam on a
    // wrapping world.
    void draw() override;
    // The map's extent in pixels.
    std::uint32_t getPixelWidth() override;
    std::uint32_t getPixelHeight() override;

    // Draws the inclusive ranges of cells, rows outer, with the first cell's top-left
    // corner at screen pixel (x, y).
    void drawBlocks(std::int32_t firstColumn, std::int32_t firstRow, std::int32_t lastColumn,
                    std::int32_t lastRow, std::int32_t x, std::int32_t y);

    MapLayout* getLayout() const { return layout; }
    BlockTable* getBlockTable() const { return blocks; }

protected:
    MapLayout* layout;
    BlockTable* blocks;
    std::uint32_t blockWidth = 32;
    std::uint32_t blockHeight = 32;
};

}  // namespace orvex
