// Windows BMP files: 14-byte file header, 40-byte info header, bottom-up rows
// padded to four bytes.
#pragma once

#include <string>

#include "Raster.h"

namespace orvex::assetgen {

// Each returns false when the file cannot be written completely.
bool writeBmp24(const std::string& path, const Image& image);
bool writeBmp8(const std::string& path, const IndexedImage& image);

}  // namespace orvex::assetgen
