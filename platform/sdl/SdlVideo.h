/// @file
/// Internal to platform/sdl: SDL's video started on the display the environment names, and
/// on no other (an invisible driver only when asked for by name).
#pragma once

#include <string>

namespace orvex::platform::sdl {

// False, with the reason in setErrorDetail, when neither SDL_VIDEODRIVER, DISPLAY nor
// WAYLAND_DISPLAY names a display. Checked before anything of SDL starts.
bool displayNamed();
// Starts SDL's video and events on the display named. false: no display; the reason goes
// to setErrorDetail and nothing of SDL's video is left running.
bool startVideo();
// The reason an X display failed to open, from what SDL said and the system's errno left
// behind: "no X server answers there" only when the connection was refused or found no
// server, else SDL's own words and the system's reason (a process out of file handles
// reaches a server that answers).
std::string x11FailureReason(const std::string& display, const char* sdlError, int systemError);

}  // namespace orvex::platform::sdl
