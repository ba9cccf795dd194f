/// @file
/// Internal to platform/sdl: the sdl driver's state, one object shared by its parts (video,
/// window, presentation, events, keyboard, mouse, screenshots) instead of a global in each.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/display/Colour.h"
#include "platform/display/SurfaceImpl.h"
#include "platform/display/present/FramePresenter.h"
#include "platform/sdl/HeldKeys.h"
#include "platform/sdl/MouseEvents.h"
#include "platform/sdl/SdlGamepads.h"

namespace orvex::platform::sdl {

struct State {
    bool open = false;
    SDL_Window* window = nullptr;
    // The window framebuffer in use (nullptr: the renderer path). Re-got after a resize.
    SDL_Surface* windowSurface = nullptr;
    bool framebuffer = false;
    bool surfaceStale = false;    // the window changed size: get its surface again
    bool wholeUpdate = false;     // the bars need showing too (new surface, exposed window)
    bool surfaceCleared = false;  // the framebuffer's bars are black
    bool surfaceFailed = false;   // said once until the framebuffer works again
    FramePresenter presenter;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::int32_t width = 0, height = 0;
    PixelFormat format = PixelFormat::Rgb565;
    std::vector<std::uint32_t> converted;  // 8-bit pictures as XRGB, through the palette
    // The picture on screen (the primary's memory after the last flip), for screenshots.
    // The display holds a reference on the primary until the driver is closed.
    const Surface::Impl* shown = nullptr;
    const Palette* shownPalette = nullptr;
    HeldKeys keys;      // from the key events; what the keyboard snapshot reads
    MouseEvents mouse;  // from the mouse events; what the mouse snapshot reads
    std::int32_t pointerX = 0, pointerY = 0;  // the last snapshot's, kept off the window
    SdlGamepads gamepads;  // the controllers connected, read into the same snapshot
};

inline State& state() {
    static auto* s = new State;
    return *s;
}

// True while the driver is open with SDL's video running: only then are there events to
// read and a cursor to hide.
inline bool videoReady() { return state().open && SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace orvex::platform::sdl
