#include "platform/StopSignals.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>

#include "platform/Driver.h"

namespace orvex::platform {

namespace {

// Written by the handler, read by the pump: a lock-free flag is all a handler may touch.
volatile std::sig_atomic_t caughtSignal = 0;
volatile std::sig_atomic_t delivered = 0;

extern "C" void onStopSignal(int number) {
    if (caughtSignal != 0) _exit(128 + number);  // asked twice: no more waiting
    caughtSignal = number;
}

}  // namespace

void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // Reads and writes elsewhere in the program go on as if nothing had happened.
    action.sa_flags = SA_RESTART;
    for (int number : {SIGINT, SIGTERM}) {
        // Only a signal left at its default is taken: one ignored on purpose (nohup, a
        // background job) stays ignored, and a handler of the game's own stays.
        struct sigaction current {};
        if (sigaction(number, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
        sigaction(number, &action, nullptr);
    }
}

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
