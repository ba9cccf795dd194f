/*
 * Passes mapping requests to the platform layer, keeping no state here.
 */
#include "core/Gamepad.h"

namespace orvex {

bool mapGamepad(GamepadInput input, int keyCode) { return platform::setGamepadKey(input, keyCode); }

void resetGamepadMapping() { platform::resetGamepadKeys(); }

}  // namespace orvex
