/// @file
/// Internal to platform/sdl: the sdl driver's millisecond clock, and its wait between frames,
/// which ends on the millisecond a frame is due.
#pragma once

#include <cstdint>

namespace orvex::platform::sdl {

// Whole milliseconds of the monotonic clock since the first reading, wrapping at 32 bits.
std::uint32_t timeMs();
void sleepMs(std::uint32_t ms);
// Waits while the message queue is empty: for events until shortly before the wake time
// (takeWakeTime) begins and then to its first microsecond, or without one, to the next tick.
void idle();

}  // namespace orvex::platform::sdl
