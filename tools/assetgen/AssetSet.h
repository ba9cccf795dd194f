// Everything the demo loads, generated together, and where each piece is written.
#pragma once

#include <string>

#include "ModWriter.h"
#include "Raster.h"

namespace orvex::assetgen {

struct AssetSet {
    IndexedImage asteroids;
    Image blocks, explosion, sparkle, ship, torpedo, flamer;
    Module tune;
};

AssetSet generateAssets();

// Writes the seven bitmaps and PX.mod into `folder` (which must exist). Returns the
// path that could not be written, or an empty string when all were.
std::string writeAssets(const AssetSet& assets, const std::string& folder);

}  // namespace orvex::assetgen
