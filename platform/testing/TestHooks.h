/// @file
/// Shortcuts that only tests take: surfaces of any format outside a display, a library
/// folder of their own, and a keyboard recording that reaches its size limit early. Only
/// the orvex_testing library has them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Result.h"
#include "platform/display/Colour.h"
#include "platform/display/Surface.h"

namespace orvex::platform {

// An off-screen surface of any format, outside any display.
Result createSurfaceWithFormat(std::int32_t width, std::int32_t height, PixelFormat format,
                               Surface** out);
// Look for libraries in this folder first (nullptr: back to the default).
void setLibraryDirectoryForTesting(const char* directory);
// The size an ORVEX_RECORD recording may reach, lowered (0: back to kMaxRecordingBytes).
void setRecordingLimit(std::size_t bytes);

}  // namespace orvex::platform
