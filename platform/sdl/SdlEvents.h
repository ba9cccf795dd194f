/// @file
/// Internal to platform/sdl: SDL's event queue read into the engine's messages, the held keys,
/// the mouse and the gamepads, with the sdl driver's own keys (Alt+Enter, Print Screen and F12)
/// acted on.
#pragma once

namespace orvex::platform::sdl {

// Handles every event in SDL's queue (nothing while SDL's video is not running).
void pumpEvents();

}  // namespace orvex::platform::sdl
