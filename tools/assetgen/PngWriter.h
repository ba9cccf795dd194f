// PNG output for the contact sheet (a document for people, not a game asset).
#pragma once

#include <string>

#include "Raster.h"

namespace orvex::assetgen {

bool writePng(const std::string& path, const Image& image);

}  // namespace orvex::assetgen
