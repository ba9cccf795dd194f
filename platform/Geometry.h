/// @file
/// Rectangles of the platform services: left, top, right, bottom, with right and bottom
/// exclusive.
#pragma once
#pragma GCC visibility push(default)

#include <cstdint>

namespace orvex::platform {

/// @addtogroup platform_display
/// @{

/// A rectangle in pixels; right and bottom exclusive.
struct Rect {
    std::int32_t left = 0;    ///< first column
    std::int32_t top = 0;     ///< first row
    std::int32_t right = 0;   ///< one past the last column
    std::int32_t bottom = 0;  ///< one past the last row
};

/// @}

}  // namespace orvex::platform
#pragma GCC visibility pop
