// The millisecond clock, from the driver (SDL ticks, or the headless virtual clock).
#include "platform/system/Clock.h"

#include "platform/Driver.h"

namespace orvex::platform {

std::uint32_t timeMs() { return activeDriver().timeMs(); }

// The clock already ticks every millisecond on both drivers.
void beginTimerPeriod(std::uint32_t) {}
void endTimerPeriod(std::uint32_t) {}

void sleepMs(std::uint32_t ms) { activeDriver().sleepMs(ms); }

namespace {
struct WakeTime {
    std::uint32_t tick = 0;
    bool set = false;
};
WakeTime& wakeTime() {
    static WakeTime w;
    return w;
}
}  // namespace

void setWakeTime(std::uint32_t tick) { wakeTime() = WakeTime{tick, true}; }

bool takeWakeTime(std::uint32_t* tick) {
    WakeTime& w = wakeTime();
    if (!w.set) return false;
    *tick = w.tick;
    w.set = false;
    return true;
}

}  // namespace orvex::platform
