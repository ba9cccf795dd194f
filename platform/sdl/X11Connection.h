/// @file
/// Internal to platform/sdl: what happens when the X server goes away under a running game.
#pragma once

namespace orvex::platform {

// From now on, a lost connection to the X server, or a request it refuses (the game's
// window destroyed by another program), ends the program at once with one line on
// standard error and exit code 1, instead of leaving the teardown to a dead connection
// (which can hang) or Xlib's many-line dump. Does nothing where the engine is built
// without X11. Called after SDL's video start, which sets handlers of its own.
void endOnLostDisplay();

}  // namespace orvex::platform
