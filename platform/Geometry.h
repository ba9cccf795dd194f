// Rectangles of the platform services: left, top, right, bottom, with right and bottom
// exclusive.
#pragma once

#include <cstdint>

namespace orvex::platform {

struct Rect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

}  // namespace orvex::platform
