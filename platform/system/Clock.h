/// @file
/// The millisecond clock, timer resolution and sleeping.
#pragma once
#pragma GCC visibility push(default)

#include <cstdint>

namespace orvex::platform {

/// @addtogroup platform_system
/// @{

std::uint32_t timeMs();  ///< milliseconds, wraps at 32 bits
/// Asks for a timer resolution of ms milliseconds until endTimerPeriod(ms).
void beginTimerPeriod(std::uint32_t ms);
/// Ends a beginTimerPeriod(ms).
void endTimerPeriod(std::uint32_t ms);
/// Waits ms milliseconds (the headless clock moves on at once).
void sleepMs(std::uint32_t ms);
/// The tick at which the caller next has work (the main loop: the first tick at which a
/// frame is due). The next time peekMessage finds nothing to deliver, it may wait for a
/// message until that tick begins, never longer. Good for that one call only.
void setWakeTime(std::uint32_t tick);

/// @}

}  // namespace orvex::platform
#pragma GCC visibility pop
