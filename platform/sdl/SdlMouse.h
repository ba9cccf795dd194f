/// @file
/// Internal to platform/sdl: the mouse snapshot of the sdl driver, the pointer's place in the
/// window mapped onto the game's picture (under the scaling and the bars), and the pointer
/// shown or hidden.
#pragma once

#include "platform/input/Mouse.h"

namespace orvex::platform::sdl {

// The snapshot: the pointer on the picture (on the bars: the nearest point of it, not over
// it; off the window: where the last snapshot had it), the buttons and the wheel. Nothing
// while SDL's video is not running; the read itself never fails.
bool readMouse(MouseState* mouse);
// Shows or hides the pointer over the window (once SDL's video runs).
void showCursor(bool shown);

}  // namespace orvex::platform::sdl
