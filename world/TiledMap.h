/// @file
/// Loading a Tiled map (.tmx or .tmj, with its .tsx tilesets and .tx templates) as an
/// Orvex world in one call, with the map's model beside it for what the world does not
/// draw: objects (spawn points, triggers) and the properties of the map and its layers.
/// docs/tiled-maps.md tells how to make a map for Orvex and what is supported.
#pragma once
#pragma GCC visibility push(default)

#include <string>

#include "world/TiledMapWorld.h"
#include "world/tiled/Map.h"

namespace orvex {

/// What loadTiledMap gives: the world to set as activeWorld, and the map it was made from.
struct TiledMap {
    /// The world, which the game owns until it hands it to activeWorld (the engine then
    /// deletes it at the end, or the game deletes it when it sets another world).
    TiledMapWorld* world = nullptr;
    /// Every layer (object layers too), tileset, object and property of the map.
    tiled::Map map;

    /// The first layer of that name in drawing order (groups included), or nullptr.
    const tiled::Layer* findLayer(const std::string& name) const;
};

/// Reads the map at path and makes its world: tile layers as the engine's tile-map
/// layers, image layers as pictures (repeated where they wrap), the bool properties
/// wrap, wrapx and wrapy (a layer's, else its groups', else the map's) as the engine's
/// wrap-around. Call it after the game's OrvexGame::init(): the world is measured in the
/// screen's mode. A map that cannot be read or shown writes one line naming the file and
/// the reason on standard error, then throws Exception ("Unable to load map file", or the
/// picture's own failure for a tileset image that cannot be loaded).
TiledMap loadTiledMap(const char* path);

}  // namespace orvex
#pragma GCC visibility pop
