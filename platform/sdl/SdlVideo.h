/// @file
/// Internal to platform/sdl: SDL's video started on the display the environment names, and
/// on no other (an invisible driver only when asked for by name).
#pragma once

namespace orvex::platform::sdl {

// False, with the reason in setErrorDetail, when neither SDL_VIDEODRIVER, DISPLAY nor
// WAYLAND_DISPLAY names a display. Checked before anything of SDL starts.
bool displayNamed();
// Starts SDL's video and events on the display named. false: no display; the reason goes
// to setErrorDetail and nothing of SDL's video is left running.
bool startVideo();

}  // namespace orvex::platform::sdl
