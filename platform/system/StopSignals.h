/// @file
/// Internal to platform/system: SIGINT and SIGTERM end a game as closing its window does. The
/// handler only notes the signal; the message pump turns it into a close message for the
/// display window, so the game shuts down through its usual path on its own thread.
#pragma once

namespace orvex::platform {

// Installs the handlers for SIGINT and SIGTERM where they are at their default (called
// whenever the display opens).
// A second signal, once one has been caught, ends the process at once with 128 plus its
// number: a shutdown that hangs can still be stopped.
void catchStopSignals();

// Called by peekMessage: a caught signal not yet delivered is queued, once, as a close
// message to the display window (kept waiting while there is none).
void deliverStopSignal();

// Forgets a caught signal, as in a fresh process (the headless reset of tests).
void forgetStopSignal();

}  // namespace orvex::platform
