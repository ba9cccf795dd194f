/// @file
/// Internal to platform/sdl: the keyboard snapshot of the sdl driver, the keys held (as the
/// key events told) under the engine's key codes, and the gamepads' mapped keys with them.
#pragma once

#include <cstdint>

namespace orvex::platform::sdl {

// Fills 256 bytes of key state (0x80: held). Nothing is held while SDL's video is not
// running; the read itself never fails.
bool readKeyboard(std::uint8_t keys[256]);

}  // namespace orvex::platform::sdl
