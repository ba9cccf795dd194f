/// @file
/// Game controllers press keys: each button and stick direction is mapped to a key code,
/// so a game reads a controller with keyDown as it reads the keyboard. Controllers may be
/// plugged in and out while the game runs; every one connected drives the same keys.
#pragma once
#pragma GCC visibility push(default)

#include "platform/input/Gamepad.h"

namespace orvex {

/// @addtogroup gamepads
/// @{

using platform::GamepadInput;
using platform::kNoKey;

/// Makes an input press the key with that code (0-255), or nothing (kNoKey), in place of
/// the default mapping: d-pad and left stick to the arrow keys, A to Space, B to W, X to
/// Right Control, Start to Escape. Answers false, changing nothing, for another code.
bool mapGamepad(GamepadInput input, int keyCode);
/// Back to the default mapping.
void resetGamepadMapping();

/// @}

}  // namespace orvex
#pragma GCC visibility pop
