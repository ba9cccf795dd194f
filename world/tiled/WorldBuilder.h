/// @file
/// Making a TiledMapWorld from a map the reader has read: the blocks of every tile and
/// orientation the map uses, one layout and MapWorld per tile layer, one picture per image
/// layer, wrap-around from the wrap properties.
#pragma once

#include <memory>

#include "world/TiledMapWorld.h"
#include "world/tiled/ImagePictures.h"
#include "world/tiled/Map.h"

namespace orvex::tiled {

/// Builds the world of one map (the map must outlive it: the world's animations read its
/// tilesets' images through the engine's pictures only, but the building reads the map).
class WorldBuilder {
public:
    /// Loads the image files through files. Throws ReadFailure with the line that says why
    /// a map cannot be shown.
    static std::unique_ptr<TiledMapWorld> build(const Map& map, ImagePictures& files);
};

}  // namespace orvex::tiled
