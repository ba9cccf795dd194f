// The SDL backend: a real window (desktop full screen, or windowed for development), the
// picture scaled to fit with its aspect kept, the real keyboard and mouse, and SDL's
// millisecond ticks.
// Pictures go straight into the window's framebuffer (X11 shared memory), converted and
// scaled by our own loop; an SDL renderer is used only where no 32-bit framebuffer is had.
// Here the parts are tied together: each entry of the table is named with the file it
// lives in, and the parts share one state (SdlState.h).
#include <SDL.h>

#include "platform/Driver.h"
#include "platform/audio/AudioDriver.h"
#include "platform/sdl/SdlClock.h"
#include "platform/sdl/SdlEvents.h"
#include "platform/sdl/SdlKeyboard.h"
#include "platform/sdl/SdlMouse.h"
#include "platform/sdl/SdlPresent.h"
#include "platform/sdl/SdlState.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/ThreadScheduling.h"

namespace orvex::platform {

namespace {

bool open() {
    sdl::State& s = sdl::state();
    if (s.open) return true;
    if (!sdl::displayNamed()) return false;
    // The engine catches SIGINT and SIGTERM itself (StopSignals.h), on every driver.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    sdl::requestPromptWakeups();
    if (!sdl::startVideo()) return false;
    s.keys.clear();
    s.mouse.clear();
    s.pointerX = s.pointerY = 0;
    s.gamepads.open();
    s.open = true;
    return true;
}

void close() {
    sdl::State& s = sdl::state();
    if (!s.open) return;
    sdl::destroyWindow();
    s.gamepads.close();
    // Audio may still be in use by the music plug-in: only what this driver started ends.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    s.open = false;
}

constexpr Driver kSdlDriver = {
    "sdl",
    open,
    close,
    sdl::setMode,       // SdlWindow
    sdl::present,       // SdlPresent
    sdl::pumpEvents,    // SdlEvents
    sdl::idle,          // SdlClock
    sdl::readKeyboard,  // SdlKeyboard
    sdl::readMouse,     // SdlMouse
    sdl::timeMs,        // SdlClock
    sdl::sleepMs,       // SdlClock
    sdl::showCursor,    // SdlMouse
    sdl::setTitle,      // SdlWindow
    sdlAudioDriver,     // SdlAudio
};

}  // namespace

const Driver& sdlDriver() { return kSdlDriver; }

}  // namespace orvex::platform
