/// @file
/// Internal to platform/system: SIGINT, SIGTERM and SIGHUP end a game as closing its window does.
/// The handler only notes the signal; the message pump turns it into a close message for the
/// display window, so the game shuts down through its usual path on its own thread. SIGPIPE is
/// ignored: a write to a pipe nobody reads fails and says so, instead of killing the process.
#pragma once

namespace orvex::platform {

// Installs the handlers for SIGINT, SIGTERM and SIGHUP, and ignores SIGPIPE, where each is at
// its default (called whenever the display opens). No blocking call is restarted after a
// signal: whatever waits sees EINTR and can give up (see stopSignalCaught).
// A second signal, once one has been caught, ends the process at once with 128 plus its
// number: a shutdown that hangs can still be stopped.
void catchStopSignals();

// The signal caught and not forgotten (SIGTERM, ...), or 0: a wait interrupted by it ends.
int stopSignalCaught();

// Called by peekMessage: a caught signal not yet delivered is queued, once, as a close
// message to the display window (kept waiting while there is none).
void deliverStopSignal();

// Forgets a caught signal, as in a fresh process (the headless reset of tests).
void forgetStopSignal();

}  // namespace orvex::platform
