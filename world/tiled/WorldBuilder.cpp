#include "world/tiled/WorldBuilder.h"

#include <algorithm>
#include <iostream>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "core/Game.h"
#include "graphics/Image.h"
#include "graphics/Picture.h"
#include "world/MapLayout.h"
#include "world/tiled/LayerWorlds.h"
#include "world/tiled/ReadFailure.h"
#include "world/tiled/TileAnimation.h"
#include "world/tiled/TileImages.h"

namespace orvex::tiled {

namespace {

// A tile as one block draws it: tileset, local id, flip bits and the layer's opacity alpha.
using TileKey = std::tuple<std::int32_t, std::uint32_t, std::uint8_t, std::uint8_t>;

// The bool property of that name at one level: a layer, or the map for -1. Refuses one
// of another type, which would otherwise be read as false without a word.
std::optional<bool> boolAt(const Map& map, std::int32_t at, const char* name) {
    const Properties& properties = at < 0 ? map.properties : map.layers[std::size_t(at)].properties;
    const Property* found = findProperty(properties, name);
    if (found == nullptr) return std::nullopt;
    if (found->type != PropertyType::Bool) {
        const std::string place =
            at < 0 ? "map" : "layer " + quoted(map.layers[std::size_t(at)].name);
        fail({map.file, place}, "property " + quoted(name) + " must be a bool");
    }
    return found->boolValue;
}

// Wrap-around along one axis ("wrapx" or "wrapy"): at each level from the layer up through
// its groups to the map, the axis's own property over "wrap"; the nearest level decides.
bool wraps(const Map& map, std::int32_t layer, const char* axisName) {
    for (std::int32_t at = layer;; at = map.layers[std::size_t(at)].parent) {
        if (const std::optional<bool> axis = boolAt(map, at, axisName)) return *axis;
        if (const std::optional<bool> both = boolAt(map, at, "wrap")) return *both;
        if (at < 0) return false;
    }
}

// Whether Tiled draws the layer in a way the engine does not: with a tint or a blend mode of
// its own or of a group above it (white is no tint, "normal" no blend mode).
bool tintedOrBlended(const Map& map, std::int32_t at) {
    for (; at >= 0; at = map.layers[std::size_t(at)].parent) {
        const Layer& layer = map.layers[std::size_t(at)];
        if (layer.hasTintColour && layer.tintColour != Colour{255, 255, 255, 255}) return true;
        if (!layer.blendMode.empty() && layer.blendMode != "normal") return true;
    }
    return false;
}

std::int32_t cellsToCover(std::int32_t pixels, std::int32_t cell) {
    return pixels <= 0 ? 0 : (pixels + cell - 1) / cell;
}

void widen(Reach* reach, const Map& map, const Tileset& set, const orvex::Image* image) {
    const std::int32_t w = image->getWidth(), h = image->getHeight();
    reach->left =
        std::max(reach->left, cellsToCover(set.offsetX + w - map.tileWidth, map.tileWidth));
    reach->right = std::max(reach->right, cellsToCover(-set.offsetX, map.tileWidth));
    reach->up = std::max(reach->up, cellsToCover(set.offsetY, map.tileHeight));
    reach->down =
        std::max(reach->down, cellsToCover(h - map.tileHeight - set.offsetY, map.tileHeight));
}

}  // namespace

std::unique_ptr<TiledMapWorld> WorldBuilder::build(const Map& map, ImagePictures& files) {
    std::unique_ptr<TiledMapWorld> world(new TiledMapWorld);
    world->pixelWidth = std::uint32_t(map.pixelWidth());
    world->pixelHeight = std::uint32_t(map.pixelHeight());
    world->setSize(screenToWorldX(std::int32_t(world->pixelWidth), true),
                   screenToWorldY(std::int32_t(world->pixelHeight), true));
    world->setWrap(wraps(map, -1, "wrapx"), wraps(map, -1, "wrapy"));
    if (map.hasBackgroundColour) world->background = map.backgroundColour;
    world->parallaxOriginX = map.parallaxOriginX;
    world->parallaxOriginY = map.parallaxOriginY;
    world->objectOriginX = double(map.originX) * map.tileWidth;
    world->objectOriginY = double(map.originY) * map.tileHeight;

    // Every tile, orientation and opacity the tile layers use gets one block, shared by
    // all its cells; block 0 is the empty cell. A layer of opacity 0 shows no tile.
    std::map<TileKey, std::int32_t> numbers;
    for (const Layer& layer : map.layers) {
        const std::uint8_t opacity = opacityAlpha(layer.effectiveOpacity);
        if (layer.kind != LayerKind::Tiles || opacity == 0) continue;
        for (const Cell& cell : layer.cells) {
            if (cell.empty()) continue;
            numbers.emplace(TileKey{cell.tileset, cell.tileId, flipBitsOf(cell), opacity}, 0);
        }
    }
    world->blockTable.reset(new BlockTable(std::uint32_t(numbers.size() + 1)));
    world->blocks.emplace_back(new EmptyBlock);
    world->blockTable->setBlock(0, world->blocks.back().get());

    TileImages images(map, files);
    Reach reach;
    for (auto& [key, number] : numbers) {
        const auto [tileset, tileId, flips, opacity] = key;
        const Tileset& set = map.tilesets[std::size_t(tileset)];
        const Tile* tile = set.findTile(tileId);
        IOptical* shown = nullptr;
        bool owned = false;
        if (tile != nullptr && !tile->animation.empty()) {
            std::vector<TileFrame> frames;
            for (const Frame& frame : tile->animation) {
                orvex::Image* image = images.image(tileset, frame.tileId, flips, opacity);
                widen(&reach, map, set, image);
                frames.push_back({image, frame.durationMs});
            }
            shown = new TileAnimation(std::move(frames), world->clock.get());
            owned = true;
        } else {
            orvex::Image* image = images.image(tileset, tileId, flips, opacity);
            widen(&reach, map, set, image);
            shown = image;
        }
        const bool keyed = images.keyed(tileset, tileId, opacity);
        auto* block = new TileBlock(shown, map.tileHeight, set.offsetX, set.offsetY, keyed);
        block->ownsOptical = owned;
        world->blocks.emplace_back(block);
        number = std::int32_t(world->blocks.size() - 1);
        world->blockTable->setBlock(std::uint32_t(number), block);
    }

    std::int32_t untinted = 0;
    for (std::size_t index = 0; index < map.layers.size(); ++index) {
        const Layer& layer = map.layers[index];
        const auto at = std::int32_t(index);
        const std::uint8_t opacity = opacityAlpha(layer.effectiveOpacity);
        // Held until the world takes it: the wrap properties may still refuse the layer.
        std::unique_ptr<ParallaxSupportingWorld> drawn;
        if (layer.kind == LayerKind::Tiles) {
            auto* layout = new MapLayout(std::uint32_t(layer.width), std::uint32_t(layer.height));
            world->layouts.emplace_back(layout);
            for (std::int32_t y = 0; y < layer.height && opacity != 0; ++y) {
                for (std::int32_t x = 0; x < layer.width; ++x) {
                    const Cell& cell = layer.cell(x, y);
                    if (cell.empty()) continue;
                    layout->setBlock(
                        x, y,
                        numbers.at(TileKey{cell.tileset, cell.tileId, flipBitsOf(cell), opacity}));
                }
            }
            drawn.reset(new TileLayerWorld(world->blockTable.get(), layout,
                                           std::uint32_t(map.tileWidth),
                                           std::uint32_t(map.tileHeight), reach));
            drawn->setWrap(wraps(map, at, "wrapx"), wraps(map, at, "wrapy"));
        } else if (layer.kind == LayerKind::Image && !layer.image.source.empty()) {
            // Opacity 0 shows nothing: the picture as loaded stands in, never drawn.
            const std::uint8_t shown = opacity == 0 ? 255 : opacity;
            Picture* picture = images.picture(layer.image, shown);
            drawn.reset(new ImageLayerWorld(
                new orvex::Image(picture, 0, 0, picture->getWidth(), picture->getHeight()),
                images.keyed(layer.image, shown)));
            drawn->setWrap(layer.repeatX || wraps(map, at, "wrapx"),
                           layer.repeatY || wraps(map, at, "wrapy"));
        } else {
            continue;  // object layers are the game's; groups only pass their values on
        }
        drawn->enableDirectOffsetControl();
        if (opacity != 0 && tintedOrBlended(map, at)) ++untinted;
        world->layers.push_back({layer.name, drawn.release(), layer.effectiveParallaxX,
                                 layer.effectiveParallaxY, layer.effectiveOffsetX,
                                 layer.effectiveOffsetY, layer.effectiveVisible, opacity == 0});
    }
    if (untinted > 0) {
        std::cerr << "Warning: " << map.file << ": " << untinted
                  << " layer(s) with a tint colour or a blend mode drawn without them" << std::endl;
    }
    return world;
}

}  // namespace orvex::tiled
