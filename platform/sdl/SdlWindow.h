/// @file
/// Internal to platform/sdl: the game's window, made for each display mode: full screen on
/// the desktop (or windowed with ORVEX_WINDOWED=1), with its framebuffer, or a renderer where
/// no framebuffer our loop can fill is had.
#pragma once

#include <cstdint>

#include "platform/display/Colour.h"

namespace orvex::platform::sdl {

// Makes the window for pictures of this size and format. false: the reason goes to
// setErrorDetail and no window is left.
bool setMode(std::int32_t width, std::int32_t height, PixelFormat format);
// Closes the window, its renderer and texture, and forgets the picture shown.
void destroyWindow();
// Switches between desktop full screen and a window of the game's own size (Alt+Enter).
void toggleFullScreen();
void setTitle(const char* title);

}  // namespace orvex::platform::sdl
