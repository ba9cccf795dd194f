/// @file
/// The pictures of a map's image files (tileset images, the images of an image collection,
/// image layers): each loaded once by its resolved path, with Tiled's `trans` colour as its
/// colour key. Shared by the building of the map's world and the TiledMap that hands them
/// to the game, so a game that makes sprites from a tileset draws from the same picture.
#pragma once

#include <map>
#include <string>

#include "world/tiled/Map.h"

namespace orvex {
class Picture;
}

namespace orvex::tiled {

/// The pictures enter the engine's registry, which deletes them at the end, as it does
/// every picture of a game: they outlast this object, the world and the TiledMap.
class ImagePictures {
public:
    /// The picture of an image file, loaded (and keyed) on first use; a picture that
    /// cannot be loaded throws the engine's own Exception after its reason line.
    Picture* picture(const tiled::Image& image);

private:
    std::map<std::string, Picture*> loaded;
};

}  // namespace orvex::tiled
