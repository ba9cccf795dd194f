// SDL's video on the display named: DISPLAY or WAYLAND_DISPLAY alone asks SDL for that one
// kind of display, SDL_VIDEODRIVER for whatever it names. Each way it can fail says which
// display failed and why.
#include "platform/sdl/SdlVideo.h"

#include <SDL.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/DiagnosticsImpl.h"
#include "platform/sdl/X11Connection.h"

namespace orvex::platform::sdl {

namespace {

// An environment variable's value, "" when it is not set.
std::string environmentText(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

std::string x11FailureReason(const std::string& display, const char* sdlError, int systemError) {
    const std::string headless = " (ORVEX_DRIVER=headless runs without a display)";
    // SDL says only that its x11 driver is not available, however the connection failed;
    // the system's reason left behind tells a display nobody serves from one that answered.
    if (systemError == ECONNREFUSED || systemError == ENOENT)
        return "display " + display + " cannot be opened: no X server answers there" + headless;
    std::string reason = "display " + display + " cannot be opened: SDL says '" +
                         std::string(sdlError ? sdlError : "") + "'";
    if (systemError != 0) reason += " (" + std::string(std::strerror(systemError)) + ")";
    return reason + headless;
}

bool displayNamed() {
#ifdef __EMSCRIPTEN__
    return true;  // a page's display is its canvas
#endif
    // With no display named at all, say so before SDL probes its drivers: some of them
    // write lines of their own to the console when they find nothing.
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") &&
        !std::getenv("WAYLAND_DISPLAY")) {
        setErrorDetail(
            "no display could be opened: neither DISPLAY nor WAYLAND_DISPLAY is set "
            "(ORVEX_DRIVER=headless runs without a display)");
        return false;
    }
    return true;
}

bool startVideo() {
#ifdef __EMSCRIPTEN__
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        setErrorDetail(std::string("the page's canvas could not be opened: ") + SDL_GetError());
        return false;
    }
    return true;
#endif
    // Only one kind of display named: SDL is asked for that one alone. Probing the other
    // kind writes warnings of its own to the console (Wayland's about XDG_RUNTIME_DIR),
    // and a fallback would hide which display failed.
    const std::string x11Display = environmentText("DISPLAY");
    const std::string waylandDisplay = environmentText("WAYLAND_DISPLAY");
    const bool videoNamed = std::getenv("SDL_VIDEODRIVER") != nullptr;
    if (!videoNamed && x11Display.empty() && environmentText("XDG_RUNTIME_DIR").empty() &&
        waylandDisplay.front() != '/') {
        setErrorDetail("Wayland display " + waylandDisplay +
                       " cannot be opened: XDG_RUNTIME_DIR is not set (ORVEX_DRIVER=headless runs "
                       "without a display)");
        return false;
    }
    if (!videoNamed && waylandDisplay.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (!videoNamed && x11Display.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
    errno = 0;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        const int systemError = errno;
        if (!videoNamed && waylandDisplay.empty()) {
            setErrorDetail(x11FailureReason(x11Display, SDL_GetError(), systemError));
        } else if (!videoNamed && x11Display.empty()) {
            setErrorDetail("Wayland display " + waylandDisplay +
                           " cannot be opened (ORVEX_DRIVER=headless runs without a display)");
        } else {
            setErrorDetail(std::string("no display could be opened: ") + SDL_GetError());
        }
        return false;
    }
    // Without a real display SDL falls back to drivers that show nothing; a game running
    // unseen would be a silent failure, so they are taken only when asked for by name.
    const char* video = SDL_GetCurrentVideoDriver();
    const bool invisible =
        video && (std::strcmp(video, "offscreen") == 0 || std::strcmp(video, "dummy") == 0);
    if (invisible && !std::getenv("SDL_VIDEODRIVER")) {
        setErrorDetail(
            std::string("no display could be opened: only SDL's '") + video +
            "' video driver is available (ORVEX_DRIVER=headless runs without a display)");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    if (video && std::strcmp(video, "x11") == 0) endOnLostDisplay();
    return true;
}

}  // namespace orvex::platform::sdl
