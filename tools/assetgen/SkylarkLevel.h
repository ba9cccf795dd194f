// Skylark's level (examples/skylark): a Tiled map, its external tileset and the tileset's
// picture, all made here so the example has its own pixels and the same bytes every run.
#pragma once

#include <string>

#include "Raster.h"

namespace orvex::assetgen {

struct SkylarkLevel {
    Image tiles;          // SkylarkTiles.png: 8 x 2 tiles of 32 x 32, black the colour key
    std::string tileset;  // Skylark.tsx
    std::string map;      // Skylark.tmx
};

SkylarkLevel makeSkylarkLevel();

// Writes the three files into `folder`. Returns the path that could not be written, or
// an empty string when all were.
std::string writeSkylarkLevel(const SkylarkLevel& level, const std::string& folder);

}  // namespace orvex::assetgen
