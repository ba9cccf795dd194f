/// @file
/// Internal to platform/sdl: finished pictures onto the window, straight into its framebuffer
/// (converted and scaled by our own loop, the picture's aspect kept) or, where no framebuffer
/// was had, through the renderer.
#pragma once

#include "platform/display/Colour.h"
#include "platform/display/SurfaceImpl.h"
#include "platform/sdl/SdlState.h"

namespace orvex::platform::sdl {

// Gets the window's framebuffer (again, after a resize), fits the picture to it and shows
// it black. false: the window gives no framebuffer our loop can fill.
bool takeWindowSurface(State& s);
// Shows the front buffer; one that does not match the mode set is left unshown. Always
// true: a picture that cannot be shown now is said once and tried again next frame.
bool present(const Surface::Impl& front, const Palette* palette);

}  // namespace orvex::platform::sdl
