/// @file
/// Internal to platform/sdl: the picture on screen saved as a PNG file in the working folder,
/// under the next free screenshot name, with one line on standard error saying how it went.
#pragma once

namespace orvex::platform::sdl {

// Saves the picture last presented (Print Screen or F12).
void saveScreenshot();

}  // namespace orvex::platform::sdl
