// The millisecond clock, timer resolution and sleeping.
#pragma once

#include <cstdint>

namespace orvex::platform {

std::uint32_t timeMs();  // milliseconds, wraps at 32 bits
void beginTimerPeriod(std::uint32_t ms);
void endTimerPeriod(std::uint32_t ms);
void sleepMs(std::uint32_t ms);

}  // namespace orvex::platform
