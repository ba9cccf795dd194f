/// @file
/// Tile-map worlds.
#pragma once
#pragma GCC visibility push(default)

#include <cstdint>

#include "world/ParallaxSupportingWorld.h"

namespace orvex {

/// @addtogroup worlds
/// @{

class MapLayout;
class BlockTable;
class ComposedLayer;

/// A world painted from a grid of blockWidth x blockHeight pixel tiles. The layout, the
/// block table and the blocks are not owned.
class MapWorld : public ParallaxSupportingWorld {
public:
    /// The layout must exist; the block size starts at 32 x 32.
    MapWorld(BlockTable* blocks, MapLayout* layout);
    ~MapWorld() override;

    /// Stores the block size and resizes the world to the map's extent in world units,
    /// replacing any size set before. Throws "Block size must not be zero." for a 0 side.
    void setBlockSize(std::uint32_t width, std::uint32_t height);
    /// Block width in pixels.
    std::uint32_t getBlockWidth() const { return blockWidth; }
    /// Block height in pixels.
    std::uint32_t getBlockHeight() const { return blockHeight; }

    /// Draws the cells that intersect the screen, continuing across the seam on a
    /// wrapping world. An opaque layer (neither transparent nor destination keyed) wider and
    /// taller than the screen, of plain blocks whose images are one block in size, may be
    /// drawn from a copy of its cells composed once and kept up to date (see composing): the
    /// same pixels, fewer blits.
    void draw() override;
    /// The map's width in pixels (columns times block width).
    std::uint32_t getPixelWidth() override;
    /// The map's height in pixels (rows times block height).
    std::uint32_t getPixelHeight() override;

    /// Draws the inclusive ranges of cells, rows outer, with the first cell's top-left
    /// corner at screen pixel (x, y).
    void drawBlocks(std::int32_t firstColumn, std::int32_t firstRow, std::int32_t lastColumn,
                    std::int32_t lastRow, std::int32_t x, std::int32_t y);

    /// The layout it paints (not owned).
    MapLayout* getLayout() const { return layout; }
    /// Its block table (not owned).
    BlockTable* getBlockTable() const { return blocks; }

    /// When draw() shows an opaque layer from its composed copy. The copy follows the
    /// layout's and the block table's setters, each block's image and every write into the
    /// pictures they are cut from.
    enum class Composing {
        /// Where the screen copy from it costs less than the cells' blits: tiles whose rows
        /// hold at most kComposedRowBytes (longer rows copy as fast cell by cell).
        WhereItPays,
        Always,  ///< whenever the layer allows it, whatever its tiles
        Never,   ///< every cell drawn every frame
    };
    /// The tile row in bytes up to which WhereItPays composes (32 pixels at 16 bits, 64 at 8).
    static constexpr std::uint32_t kComposedRowBytes = 64;
    /// WhereItPays unless set.
    Composing composing = Composing::WhereItPays;

protected:
    MapLayout* layout;               ///< not owned
    BlockTable* blocks;              ///< not owned
    std::uint32_t blockWidth = 32;   ///< pixels
    std::uint32_t blockHeight = 32;  ///< pixels

private:
    bool drawComposed(std::int32_t firstColumn, std::int32_t firstRow, std::int32_t lastColumn,
                      std::int32_t lastRow, std::int32_t screenLeft, std::int32_t screenTop);
    ComposedLayer* composed = nullptr;  // made by the first frame that may use it
};

/// @}

}  // namespace orvex
#pragma GCC visibility pop
