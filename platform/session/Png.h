/// @file
/// Internal to platform/session: writes a surface's picture as an 8-bit RGB PNG file (captures and
/// screenshots).
#pragma once

#include <string>

#include "platform/display/SurfaceImpl.h"

namespace orvex::platform {

// Each pixel goes through pixelToColour (an 8-bit surface through the palette given, or
// the display palette). false, with the reason in *error, when the file cannot be written.
bool writeSurfacePng(const Surface::Impl& surface, const Palette* palette, const std::string& path,
                     std::string* error);

}  // namespace orvex::platform
