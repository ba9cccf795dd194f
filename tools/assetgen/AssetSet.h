// Everything the demo loads, generated together, and where each piece is written.
#pragma once

#include <string>

#include "Effects.h"
#include "ModWriter.h"
#include "Raster.h"
#include "SkylarkLevel.h"

namespace orvex::assetgen {

struct AssetSet {
    IndexedImage asteroids;
    Image blocks, explosion, sparkle, ship, torpedo, flamer;
    Module tune;
    Effects effects;
    SkylarkLevel skylark;  // the map of examples/skylark
};

AssetSet generateAssets();

// Writes the seven bitmaps, PX.mod, the five sound effects and Skylark's map into `folder` (which
// must exist). Returns the path that could not be written, or an empty string when all were.
std::string writeAssets(const AssetSet& assets, const std::string& folder);

}  // namespace orvex::assetgen
