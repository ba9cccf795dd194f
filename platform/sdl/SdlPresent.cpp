// Pictures onto the window: into the framebuffer only the part that changed (the picture's
// area, or the whole window when its bars need showing), or a texture through the renderer.
#include "platform/sdl/SdlPresent.h"

#include <SDL.h>

#include <cstdint>
#include <iostream>

#include "platform/display/Display.h"

namespace orvex::platform::sdl {

namespace {

// The channel masks of a window surface that our loop can fill: 32 bits a pixel.
bool framebufferLayout(const SDL_Surface* surface, WindowPixelLayout* layout) {
    if (!surface || !surface->format || !surface->pixels || surface->format->BytesPerPixel != 4)
        return false;
    const SDL_PixelFormat& f = *surface->format;
    *layout = WindowPixelLayout{f.Rmask, f.Gmask, f.Bmask, f.Amask};
    return f.Rmask && f.Gmask && f.Bmask;
}

// Fills the window's framebuffer with black; false when it cannot be locked.
bool clearWindowSurface(State& s, SDL_Surface* surface) {
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    s.presenter.clear(static_cast<std::uint8_t*>(surface->pixels), surface->pitch);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
}

void presentToFramebuffer(State& s, const Surface::Impl& front, const Palette& palette) {
    if ((s.surfaceStale || !s.windowSurface) && !takeWindowSurface(s)) {
        if (!s.surfaceFailed)
            std::cerr << "The window's framebuffer could not be had: " << SDL_GetError()
                      << std::endl;
        s.surfaceFailed = true;
        return;
    }
    s.surfaceFailed = false;
    SDL_Surface* surface = s.windowSurface;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
    // Only this driver writes the framebuffer: its bars stay black once made so.
    if (!s.surfaceCleared) {
        s.presenter.clear(pixels, surface->pitch);
        s.surfaceCleared = true;
    }
    s.presenter.draw(front, palette, pixels, surface->pitch);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    const PictureArea& a = s.presenter.picture();
    const SDL_Rect rect = s.wholeUpdate ? SDL_Rect{0, 0, surface->w, surface->h}
                                        : SDL_Rect{a.x, a.y, a.width, a.height};
    if (rect.w <= 0 || rect.h <= 0) return;
    // Refused when the window was resized before its event came in: the next frame gets
    // the new surface.
    if (SDL_UpdateWindowSurfaceRects(s.window, &rect, 1) != 0) {
        s.surfaceStale = true;
        return;
    }
    s.wholeUpdate = false;
}

void presentThroughRenderer(State& s, const Surface::Impl& front, const Palette& palette) {
    if (front.format == PixelFormat::Indexed8) {
        std::uint32_t lookup[256];
        for (int i = 0; i < 256; ++i) {
            const PaletteEntry& e = palette.entries()[std::size_t(i)];
            lookup[i] = (std::uint32_t(e.red) << 16) | (std::uint32_t(e.green) << 8) | e.blue;
        }
        for (std::int32_t y = 0; y < front.height; ++y) {
            const std::uint8_t* src = front.pixels + std::size_t(y) * std::size_t(front.pitch);
            std::uint32_t* out = s.converted.data() + std::size_t(y) * std::size_t(front.width);
            for (std::int32_t x = 0; x < front.width; ++x) out[x] = lookup[src[x]];
        }
        SDL_UpdateTexture(s.texture, nullptr, s.converted.data(), front.width * 4);
    } else {
        SDL_UpdateTexture(s.texture, nullptr, front.pixels, front.pitch);
    }
    SDL_RenderClear(s.renderer);
    SDL_RenderCopy(s.renderer, s.texture, nullptr, nullptr);
    SDL_RenderPresent(s.renderer);
}

}  // namespace

// It is made black and shown whole at once: the first writes to its pages (8 MB at
// 1920 x 1080) and the X server's first copy of the whole window happen here, not in
// the first frame, which they made 12 to 15 ms late.
bool takeWindowSurface(State& s) {
    SDL_Surface* surface = SDL_GetWindowSurface(s.window);
    WindowPixelLayout layout;
    if (!framebufferLayout(surface, &layout)) {
        s.windowSurface = nullptr;
        return false;
    }
    s.windowSurface = surface;
    s.surfaceStale = false;
    s.wholeUpdate = true;
    s.presenter.setTarget(surface->w, surface->h, layout);
    s.surfaceCleared = clearWindowSurface(s, surface);
    const SDL_Rect whole{0, 0, surface->w, surface->h};
    if (s.surfaceCleared && SDL_UpdateWindowSurfaceRects(s.window, &whole, 1) == 0)
        s.wholeUpdate = false;
    return true;
}

// A picture that cannot be shown now is said once and tried again next frame: the game
// goes on.
bool present(const Surface::Impl& front, const Palette* palette) {
    State& s = state();
    if (!s.window || !(s.framebuffer || s.texture)) return true;
    if (front.width != s.width || front.height != s.height || front.format != s.format) return true;
    s.shown = &front;
    s.shownPalette = palette;
    const Palette& colours = palette ? *palette : *screenPalette();
    if (s.framebuffer)
        presentToFramebuffer(s, front, colours);
    else
        presentThroughRenderer(s, front, colours);
    return true;
}

}  // namespace orvex::platform::sdl
