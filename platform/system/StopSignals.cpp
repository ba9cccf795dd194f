#include "platform/system/StopSignals.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <initializer_list>

#include "platform/Driver.h"
#include "platform/system/Window.h"

namespace orvex::platform {

namespace {

// Written by the handler, read by the pump: lock-free values are all a handler may touch.
volatile std::sig_atomic_t caughtSignal = 0;
volatile std::sig_atomic_t delivered = 0;
std::atomic<std::int64_t> firstSignalAt{0};  // monotonic nanoseconds
static_assert(std::atomic<std::int64_t>::is_always_lock_free,
              "the handler needs a lock-free clock");

// A repeat this soon after the first is the same request delivered twice: `timeout` sends
// its signal to the game and then to the game's whole process group.
constexpr std::int64_t kSameRequestNs = 200'000'000;

std::int64_t monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);  // safe in a signal handler
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

extern "C" void onStopSignal(int number) {
    const std::int64_t now = monotonicNs();
    if (caughtSignal != 0) {
        if (now - firstSignalAt.load() < kSameRequestNs) return;
        _exit(128 + number);  // asked again: no more waiting
    }
    firstSignalAt.store(now);
    caughtSignal = number;
}

}  // namespace

void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a call that blocks (a write to a pipe nobody empties) returns EINTR, so
    // the signal can end it instead of the call starting over and waiting on.
    action.sa_flags = 0;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (int number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        // Only a signal left at its default is taken: one ignored on purpose (nohup, a
        // background job) stays ignored, and a handler of the game's own stays.
        struct sigaction current {};
        if (sigaction(number, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
        sigaction(number, number == SIGPIPE ? &ignore : &action, nullptr);
    }
}

int stopSignalCaught() { return int(caughtSignal); }

void deliverStopSignal() {
    if (caughtSignal == 0 || delivered != 0) return;
    Window* window = displayWindow();
    if (!window) return;
    delivered = 1;
    queueMessage(Message{window, kMsgClose, 0, 0});
}

void forgetStopSignal() {
    caughtSignal = 0;
    delivered = 0;
}

}  // namespace orvex::platform
