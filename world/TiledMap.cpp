/*
 * Loads a map file into a model, builds the engine's world from it, and looks up layers and
 * pictures in the result. loadTiledMap fills the model first and creates the picture store second,
 * because the world is built from both. The picture lookups then go through that same store.
 */
#include "world/TiledMap.h"

#include "core/Exception.h"
#include "core/FailureReason.h"
#include "world/tiled/Gids.h"
#include "world/tiled/ImagePictures.h"
#include "world/tiled/MapReader.h"
#include "world/tiled/ReadFailure.h"
#include "world/tiled/WorldBuilder.h"

namespace orvex {

const tiled::Layer* TiledMap::findLayer(const std::string& name) const {
    for (const tiled::Layer& layer : map.layers)
        if (layer.name == name) return &layer;
    return nullptr;
}

Picture* TiledMap::tilesetPicture(const std::string& name) const {
    for (const tiled::Tileset& set : map.tilesets)
        if (set.name == name)
            return set.imageCollection() || !pictures ? nullptr : pictures->picture(set.image);
    return nullptr;
}

Picture* TiledMap::tilePicture(std::uint32_t gid, platform::Rect* area) const {
    tiled::Cell cell = tiled::decodeGid(gid);
    std::string reason;
    // Gid 0 and a TiledMap without a picture store stop here. cell.tileset may index the tilesets
    // only once resolveCell has succeeded.
    if (cell.gid == 0 || !pictures ||
        !tiled::resolveCell(&cell, map.tilesets, map.tilesets.size(), &reason))
        return nullptr;
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    const tiled::Image* image =
        map.tilesets[std::size_t(cell.tileset)].tileImage(cell.tileId, &x, &y, &w, &h);
    if (image == nullptr || image->source.empty()) return nullptr;
    Picture* picture = pictures->picture(*image);
    // Right and bottom are exclusive: a 32 x 32 tile at (64, 0) gives {64, 0, 96, 32}.
    if (area) *area = platform::Rect{x, y, x + w, y + h};
    return picture;
}

TiledMap loadTiledMap(const char* path) {
    TiledMap loaded;
    // A null path becomes an empty one, since a std::string must not be built from null.
    tiled::MapReading reading = tiled::readMap(path != nullptr ? path : "");
    if (!reading.ok()) {
        reportReason(reading.error);
        throw Exception("Unable to load map file");
    }
    loaded.map = std::move(reading.map);
    loaded.pictures = std::make_shared<tiled::ImagePictures>();
    try {
        loaded.world = tiled::WorldBuilder::build(loaded.map, *loaded.pictures).release();
    } catch (const tiled::ReadFailure& failure) {
        reportReason(failure.line);
        throw Exception("Unable to load map file");
    }
    return loaded;
}

}  // namespace orvex
