// PNG output: the contact sheet (a document for people) and Skylark's tileset picture.
#pragma once

#include <string>

#include "Raster.h"

namespace orvex::assetgen {

bool writePng(const std::string& path, const Image& image);

}  // namespace orvex::assetgen
