#include "world/TiledMap.h"

#include "core/Exception.h"
#include "core/FailureReason.h"
#include "world/tiled/MapReader.h"
#include "world/tiled/ReadFailure.h"
#include "world/tiled/WorldBuilder.h"

namespace orvex {

const tiled::Layer* TiledMap::findLayer(const std::string& name) const {
    for (const tiled::Layer& layer : map.layers)
        if (layer.name == name) return &layer;
    return nullptr;
}

TiledMap loadTiledMap(const char* path) {
    TiledMap loaded;
    tiled::MapReading reading = tiled::readMap(path != nullptr ? path : "");
    if (!reading.ok()) {
        reportReason(reading.error);
        throw Exception("Unable to load map file");
    }
    loaded.map = std::move(reading.map);
    try {
        loaded.world = tiled::WorldBuilder::build(loaded.map).release();
    } catch (const tiled::ReadFailure& failure) {
        reportReason(failure.line);
        throw Exception("Unable to load map file");
    }
    return loaded;
}

}  // namespace orvex
