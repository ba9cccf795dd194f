// Surface memory read and written directly, one pixel value of the surface's own format
// at a time (an index, a 5-6-5 value or an XRGB word).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/display/Surface.h"

namespace orvex::testing {

std::uint32_t rawPixel(const platform::Surface& surface, std::int32_t x, std::int32_t y);
void setRawPixel(platform::Surface& surface, std::int32_t x, std::int32_t y, std::uint32_t value);
void fillRaw(platform::Surface& surface, std::uint32_t value);
// Every pixel, row after row, without the padding.
std::vector<std::uint32_t> rawPixels(const platform::Surface& surface);

}  // namespace orvex::testing
