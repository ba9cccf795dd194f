// The game's window and its display mode. The framebuffer path is taken first: X11 then
// hands out its own shared-memory framebuffer; the renderer path stands in where a window
// gives no 32-bit framebuffer.
#include "platform/sdl/SdlWindow.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/DiagnosticsImpl.h"
#include "platform/Driver.h"
#include "platform/input/Mouse.h"
#include "platform/sdl/SdlPresent.h"
#include "platform/sdl/SdlState.h"

namespace orvex::platform::sdl {

namespace {

bool failMode(const char* what) {
    setErrorDetail(std::string(what) + ": " + SDL_GetError());
    destroyWindow();
    return false;
}

SDL_Window* createWindow(std::int32_t width, std::int32_t height) {
#ifdef __EMSCRIPTEN__
    // A page may go full screen only from a key or click (Alt+Enter): it starts in its canvas.
    const bool fullScreen = false;
#else
    const char* windowed = std::getenv("ORVEX_WINDOWED");
    const bool fullScreen = !(windowed && std::strcmp(windowed, "1") == 0);
#endif
    // Exclusive full screen becomes a desktop-sized window: no real mode change, the
    // picture is scaled to fit. It is made desktop-sized from the start, so that it fills
    // the screen even where no window manager acts on the full-screen request.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_DisplayMode desktop;
    const bool desktopKnown = fullScreen && SDL_GetDesktopDisplayMode(0, &desktop) == 0;
    // The start-up window becomes the full-screen one: it keeps the game's title for it.
    const char* title = windowTitle(displayWindow());
    return desktopKnown ? SDL_CreateWindow(title, 0, 0, desktop.w, desktop.h, flags)
                        : SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                           width, height, flags);
}

bool startRenderer(State& s, std::int32_t width, std::int32_t height, PixelFormat format) {
    s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED);
    if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    if (!s.renderer) return failMode("no renderer could be created");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    const Uint32 textureFormat =
        format == PixelFormat::Rgb565 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
    s.texture =
        SDL_CreateTexture(s.renderer, textureFormat, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!s.texture) return failMode("the display texture could not be created");
    SDL_RenderSetLogicalSize(s.renderer, width, height);
    if (format == PixelFormat::Indexed8)
        s.converted.resize(std::size_t(width) * std::size_t(height));
    SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
    SDL_RenderClear(s.renderer);
    SDL_RenderPresent(s.renderer);
    return true;
}

}  // namespace

void destroyWindow() {
    State& s = state();
    if (s.texture) SDL_DestroyTexture(s.texture);
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    if (s.window) SDL_DestroyWindow(s.window);
    s.texture = nullptr;
    s.renderer = nullptr;
    s.window = nullptr;
    s.windowSurface = nullptr;
    s.framebuffer = false;
    s.surfaceStale = false;
    s.wholeUpdate = false;
    s.surfaceCleared = false;
    s.surfaceFailed = false;
    s.shown = nullptr;
    s.shownPalette = nullptr;
}

bool setMode(std::int32_t width, std::int32_t height, PixelFormat format) {
    State& s = state();
    if (!s.open) {
        setErrorDetail("the display is not open");
        return false;
    }
    destroyWindow();
    s.width = width;
    s.height = height;
    s.format = format;
    s.converted.clear();
    s.presenter.setSource(width, height, format);
    // X11 then hands out its own shared-memory framebuffer instead of one kept by a
    // renderer (which, without a GPU, is software OpenGL).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    s.window = createWindow(width, height);
    if (!s.window) return failMode("the window could not be created");
    s.framebuffer = takeWindowSurface(s);
    if (!s.framebuffer) {
        // A window that gave out a framebuffer may not take a renderer: start afresh.
        SDL_DestroyWindow(s.window);
        s.window = createWindow(width, height);
        if (!s.window) return failMode("the window could not be created");
        if (!startRenderer(s, width, height, format)) return false;
    }
    SDL_ShowCursor(pointerShown() ? SDL_ENABLE : SDL_DISABLE);
    return true;
}

void toggleFullScreen() {
    State& s = state();
    if (!s.window) return;
    const bool isFull = (SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
#ifdef __EMSCRIPTEN__
    // The browser's full screen: the canvas is scaled to the screen and back by the page.
    SDL_SetWindowFullscreen(s.window, isFull ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
#endif
    if (isFull) {
        // Back to a window of the game's own size.
        SDL_SetWindowFullscreen(s.window, 0);
        SDL_SetWindowSize(s.window, s.width, s.height);
        SDL_SetWindowPosition(s.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    } else {
        SDL_DisplayMode desktop;
        if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(s.window), &desktop) == 0) {
            SDL_SetWindowPosition(s.window, 0, 0);
            SDL_SetWindowSize(s.window, desktop.w, desktop.h);
        }
        SDL_SetWindowFullscreen(s.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
}

void setTitle(const char* title) {
    if (state().window) SDL_SetWindowTitle(state().window, title);
}

}  // namespace orvex::platform::sdl
