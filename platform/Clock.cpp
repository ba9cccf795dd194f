// The millisecond clock, from the driver (SDL ticks, or the headless virtual clock).
#include "platform/Clock.h"

#include "platform/Driver.h"

namespace orvex::platform {

std::uint32_t timeMs() { return activeDriver().timeMs(); }

// The clock already ticks every millisecond on both drivers.
void beginTimerPeriod(std::uint32_t) {}
void endTimerPeriod(std::uint32_t) {}

void sleepMs(std::uint32_t ms) { activeDriver().sleepMs(ms); }

}  // namespace orvex::platform
