// The millisecond clock: whole milliseconds of the monotonic clock since the first
// reading. Its tick boundaries are known to the nanosecond, so idle() can sleep exactly
// up to the next one. It keeps its own state, apart from the driver's: it is read before
// the driver opens and after it closes.
#include "platform/sdl/SdlClock.h"

#include <SDL.h>

#include <time.h>

#include <cerrno>
#include <chrono>

#include "platform/Driver.h"
#include "platform/sdl/SdlState.h"

namespace orvex::platform::sdl {

namespace {

struct TickClock {
    std::chrono::steady_clock::time_point epoch = std::chrono::steady_clock::now();
    std::uint64_t lastRead = 0;  // the tick the last timeMs() handed out
};

TickClock& tickClock() {
    static TickClock c;
    return c;
}

std::uint64_t currentTick() {
    return std::uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - tickClock().epoch)
                             .count());
}

// Sleeps until the instant, to the nanosecond as far as the kernel's timer allows.
void sleepUntil(std::chrono::steady_clock::time_point instant) {
    const auto sinceEpoch =
        std::chrono::duration_cast<std::chrono::nanoseconds>(instant.time_since_epoch()).count();
    timespec until{};
    until.tv_sec = time_t(sinceEpoch / 1000000000);
    until.tv_nsec = long(sinceEpoch % 1000000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {}
}

// How the wait for a due tick is split. SDL's wait for events counts whole milliseconds
// and may wake a little late, so it ends this long before the tick; a sleep to an
// absolute instant takes the thread to just short of it, and the last stretch is spun,
// because a sleeping thread wakes tens of microseconds after its instant.
constexpr auto kEventWaitMargin = std::chrono::milliseconds(2);
#ifndef ORVEX_IDLE_SPIN_US
#define ORVEX_IDLE_SPIN_US 100
#endif
constexpr auto kSpin = std::chrono::microseconds(ORVEX_IDLE_SPIN_US);

}  // namespace

// Called when the message queue is empty. With a wake time (the main loop gives the
// tick at which its next frame is due) the thread waits for events until shortly before
// that tick begins, then to the tick's first microsecond, and returns at once when the
// tick has already begun: the caller reads the time again and starts the frame then, not
// a tick later. Without one (another caller polling for messages), it sleeps to the next
// tick once the caller has read the running millisecond, so that no core spins.
void idle() {
#ifdef __EMSCRIPTEN__
    // A page never waits: the browser calls the main loop again on its next animation
    // frame (platform/system/MainLoopDriver.h).
    std::uint32_t unused = 0;
    (void)takeWakeTime(&unused);
    return;
#endif
    TickClock& c = tickClock();
    using std::chrono::steady_clock;
    std::uint32_t wake = 0;
    if (!takeWakeTime(&wake)) {
        const std::uint64_t now = currentTick();
        if (now == c.lastRead) sleepUntil(c.epoch + std::chrono::milliseconds(now + 1));
        return;
    }
    // The wake tick as a full count (the 32-bit one wraps), never more than 2^31 ahead.
    const std::uint64_t now = currentTick();
    const std::int32_t ahead = std::int32_t(wake - std::uint32_t(now));
    if (ahead <= 0) return;
    const steady_clock::time_point due =
        c.epoch + std::chrono::milliseconds(now + std::uint64_t(ahead));
    const auto eventWait = due - kEventWaitMargin - steady_clock::now();
    if (eventWait >= std::chrono::milliseconds(1) && videoReady()) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(eventWait).count();
        if (SDL_WaitEventTimeout(nullptr, int(ms)) == 1) return;  // a message: handle it now
    }
    if (steady_clock::now() < due - kSpin) sleepUntil(due - kSpin);
    while (steady_clock::now() < due) {}
}

std::uint32_t timeMs() {
    const std::uint64_t now = currentTick();
    tickClock().lastRead = now;
    return std::uint32_t(now);  // wraps at 32 bits
}

void sleepMs(std::uint32_t ms) { SDL_Delay(ms); }

}  // namespace orvex::platform::sdl
