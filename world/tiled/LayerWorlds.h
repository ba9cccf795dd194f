/// @file
/// The engine worlds that a Tiled map's layers become: a tile layer is a MapWorld whose
/// blocks draw Tiled's tiles (anchored to their cell's bottom-left, shifted by the
/// tileset's offset, keyed when their image is), an image layer is one picture, repeated
/// where it wraps. Both take their place from a background offset, as parallax layers do,
/// and may stand partly or wholly off the screen.
#pragma once

#include <cstdint>

#include "world/MapLayout.h"
#include "world/MapWorld.h"
#include "world/ParallaxSupportingWorld.h"

namespace orvex {
class Image;
}

namespace orvex::tiled {

/// A cell that shows nothing (Tiled's gid 0).
class EmptyBlock : public Block {
public:
    EmptyBlock() : Block(nullptr) {}
    /// Draws nothing.
    void draw(std::int32_t, std::int32_t, bool, bool) override {}
};

/// A tile as Tiled places it: its image's bottom-left on the cell's bottom-left, shifted
/// by the tileset's offset, drawn keyed when its image has a `trans` colour.
class TileBlock : public Block {
public:
    /// shown: an Image or a TileAnimation (owned when ownsOptical is set); cellHeight: the
    /// map's tile height in pixels.
    TileBlock(IOptical* shown, std::int32_t cellHeight, std::int32_t offsetX, std::int32_t offsetY,
              bool keyed);
    /// (x, y) is the cell's top-left; the world's key flags give way to the tile's own.
    void draw(std::int32_t x, std::int32_t y, bool transparent, bool destinationKeyed) override;

private:
    std::int32_t cellHeight, offsetX, offsetY;
    bool keyed;
};

/// How far tiles reach past their cells, in cells, so that a tile larger than the grid
/// or shifted out of it is drawn when only its overhang is on the screen.
struct Reach {
    std::int32_t left = 0, right = 0, up = 0, down = 0;
};

/// One tile layer: a MapWorld over the layout, drawn from any offset (negative, or past the
/// far edge, where nothing is drawn) and wrapped round on a wrapping axis however far the
/// offset runs. The layout and the block table are not owned.
class TileLayerWorld : public MapWorld {
public:
    /// Cells of cellWidth x cellHeight pixels; reach: how far its tiles overhang.
    TileLayerWorld(BlockTable* blocks, MapLayout* layout, std::uint32_t cellWidth,
                   std::uint32_t cellHeight, Reach reach);
    /// The cells on the screen, in runs of MapWorld::drawBlocks.
    void draw() override;

private:
    Reach reach;
};

/// One image layer: its picture with its top-left at the background offset, repeated
/// across and down where it wraps (Tiled's repeatx and repeaty).
class ImageLayerWorld : public ParallaxSupportingWorld {
public:
    /// image: the whole picture (not owned); keyed: drawn with its colour key.
    ImageLayerWorld(orvex::Image* image, bool keyed);
    void draw() override;
    std::uint32_t getPixelWidth() override;   ///< the image's width
    std::uint32_t getPixelHeight() override;  ///< the image's height

private:
    orvex::Image* image;
    bool keyed;
};

}  // namespace orvex::tiled
