/// @file
/// A world drawn from a Tiled map: its tile and image layers in the map's order, each
/// placed by Tiled's parallax rule, its tile animations on the game's frame clock. Made by
/// loadTiledMap (world/TiledMap.h); a game sets it as activeWorld like any other world.
#pragma once
#pragma GCC visibility push(default)

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "world/AbstractWorld.h"
#include "world/tiled/Colour.h"

namespace orvex {

/// @addtogroup tiled
/// @{

class BlockTable;
class Block;
class MapLayout;
class ParallaxSupportingWorld;

namespace tiled {
class AnimationClock;
// The engine's own, named here only: hidden, so that liborvex.so does not export it.
#pragma GCC visibility push(hidden)
class WorldBuilder;
#pragma GCC visibility pop
}  // namespace tiled

/// The map's layers over one view. World units are those of every world (800 across one
/// screen); one map pixel is one screen pixel. A layer with parallax factor f is drawn as
/// Tiled draws it: as if the view's centre stood at origin + (centre - origin) * f, where
/// origin is the map's parallax origin. Object layers are not drawn: they are the game's
/// (see TiledMap::map). Owns its layers, layouts, blocks and animations; the pictures and
/// images belong to the engine, which deletes them at the end as it does every picture.
class TiledMapWorld : public AbstractWorld {
public:
    ~TiledMapWorld() override;

    /// Fills the screen with the map's background colour (black without one), then draws
    /// every visible layer, back to front.
    void draw() override;
    /// One frame as every world has it, then the tile animations move on by framePeriod
    /// milliseconds: the first frame shows time 0.
    void frame() override;
    /// The map's width in pixels (columns times tile width).
    std::uint32_t getPixelWidth() override;
    /// The map's height in pixels.
    std::uint32_t getPixelHeight() override;

    /// Moves the tile animations on by ms milliseconds of game time (frame() does this
    /// with framePeriod each frame).
    void advanceAnimations(std::uint64_t ms);
    /// Milliseconds of game time the tile animations have run.
    std::uint64_t animationTime() const;

    /// false: every layer moves with the view, as if each parallax factor were 1 (an
    /// overview of the whole map); true (the default): Tiled's factors apply.
    void setParallax(bool enabled) { parallax = enabled; }
    /// Shows or hides the drawn layer of that name (the first, when names repeat); false
    /// when no tile or image layer has it.
    bool setLayerVisible(const std::string& name, bool visible);

    /// World units across for a map pixel across in the objects' coordinates (an infinite
    /// map's objects keep Tiled's coordinates, whose origin may lie inside the map).
    float worldX(double mapPixels) const;
    /// World units down for a map pixel down in the objects' coordinates.
    float worldY(double mapPixels) const;

private:
    friend class tiled::WorldBuilder;
    TiledMapWorld();

    struct Layer {
        std::string name;
        ParallaxSupportingWorld* world;  // owned
        double parallaxX, parallaxY;     // effective factors
        double offsetX, offsetY;         // effective offsets, pixels
        bool visible;
        bool clear;  // opacity 0: never drawn, whatever its visibility
    };
    void placeLayer(const Layer& layer);

    std::vector<Layer> layers;
    std::vector<std::unique_ptr<MapLayout>> layouts;
    std::vector<std::unique_ptr<Block>> blocks;
    std::unique_ptr<BlockTable> blockTable;
    std::unique_ptr<tiled::AnimationClock> clock;
    std::uint32_t pixelWidth = 0, pixelHeight = 0;
    double parallaxOriginX = 0, parallaxOriginY = 0;  // pixels
    double objectOriginX = 0, objectOriginY = 0;      // pixels of cell (0, 0) for objects
    tiled::Colour background;
    bool parallax = true;
};

/// @}

}  // namespace orvex
#pragma GCC visibility pop
