/// @file
/// Loading a Tiled map (.tmx or .tmj, with its .tsx tilesets and .tx templates) as an
/// Orvex world in one call, with the map's model beside it for what the world does not
/// draw: objects (spawn points, triggers) and the properties of the map and its layers.
/// docs/tiled-maps.md tells how to make a map for Orvex and what is supported.
#pragma once
#pragma GCC visibility push(default)

#include <cstdint>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "world/TiledMapWorld.h"
#include "world/tiled/Map.h"

namespace orvex {

/// @addtogroup tiled
/// @{

class Picture;
namespace tiled {
class ImagePictures;
}

/// What loadTiledMap gives: the world to set as activeWorld, and the map it was made from.
struct TiledMap {
    /// The world, which the game owns until it hands it to activeWorld (the engine then
    /// deletes it at the end, or the game deletes it when it sets another world).
    TiledMapWorld* world = nullptr;
    /// Every layer (object layers too), tileset, object and property of the map.
    tiled::Map map;

    /// The first layer of that name in drawing order (groups included), or nullptr.
    const tiled::Layer* findLayer(const std::string& name) const;

    /// The picture of the tileset of that name (the first, when names repeat): its image
    /// as the map's tiles are drawn from it, keyed by its transparent colour or by its PNG's
    /// transparent pixels, so that a game makes its sprites' images from it (a tile's
    /// rectangle is tilePicture's). One picture a file for the whole map: loaded by
    /// loadTiledMap when a layer shows its tiles, else on the first call (after the game's
    /// init, like any picture). The game neither deletes it nor loads it again; like every
    /// picture it lasts until the engine's end, whatever becomes of the world. nullptr when
    /// no tileset has that name, or for an image collection (whose tiles have pictures of
    /// their own: tilePicture). A file that cannot be loaded throws as loadTiledMap does.
    Picture* tilesetPicture(const std::string& name) const;

    /// The picture that the tile of global id gid (flip bits ignored) is cut from, as
    /// tilesetPicture gives it, with *area set to the tile's rectangle in it; nullptr (and
    /// *area untouched) when no tileset of the map holds that tile.
    Picture* tilePicture(std::uint32_t gid, platform::Rect* area) const;

    /// The pictures of the map's image files, shared with the world's building.
    std::shared_ptr<tiled::ImagePictures> pictures;
};

/// Reads the map at path and makes its world: tile layers as the engine's tile-map
/// layers, image layers as pictures (repeated where they wrap), the bool properties
/// wrap, wrapx and wrapy (a layer's, else its groups', else the map's) as the engine's
/// wrap-around. Call it after the game's OrvexGame::init(): the world is measured in the
/// screen's mode. A map that cannot be read or shown writes one line naming the file and
/// the reason on standard error, then throws Exception ("Unable to load map file", or the
/// picture's own failure for a tileset image that cannot be loaded).
TiledMap loadTiledMap(const char* path);

/// @}

}  // namespace orvex
#pragma GCC visibility pop
