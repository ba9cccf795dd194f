// The SDL backend: a real window (desktop full screen, or windowed for development), the
// picture scaled to fit with its aspect kept, the real keyboard and SDL's millisecond ticks.
// Pictures go straight into the window's framebuffer (X11 shared memory), converted and
// scaled by our own loop; an SDL renderer is used only where no 32-bit framebuffer is had.
#include <SDL.h>

#include <sched.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include "platform/DiagnosticsImpl.h"
#include "platform/Driver.h"
#include "platform/display/Display.h"
#include "platform/display/SurfaceImpl.h"
#include "platform/display/present/FramePresenter.h"
#include "platform/input/KeyNames.h"
#include "platform/sdl/HeldKeys.h"
#include "platform/sdl/SdlGamepads.h"
#include "platform/sdl/X11Connection.h"
#include "platform/session/Png.h"
#include "platform/session/ScreenshotName.h"

namespace orvex::platform {

namespace {

struct SdlState {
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
    HeldKeys keys;         // from the key events; what the keyboard snapshot reads
    SdlGamepads gamepads;  // the controllers connected, read into the same snapshot
};

SdlState& state() {
    static auto* s = new SdlState;
    return *s;
}

// SDL scancodes to the engine's keys, by their names in the keyboard's list of keys.
struct ScancodeKey {
    SDL_Scancode scancode;
    std::uint8_t key;
};
constexpr ScancodeKey kScancodeKeys[] = {
    {SDL_SCANCODE_ESCAPE, keyCode("ESCAPE")},
    {SDL_SCANCODE_1, keyCode("1")},
    {SDL_SCANCODE_2, keyCode("2")},
    {SDL_SCANCODE_3, keyCode("3")},
    {SDL_SCANCODE_4, keyCode("4")},
    {SDL_SCANCODE_5, keyCode("5")},
    {SDL_SCANCODE_6, keyCode("6")},
    {SDL_SCANCODE_7, keyCode("7")},
    {SDL_SCANCODE_8, keyCode("8")},
    {SDL_SCANCODE_9, keyCode("9")},
    {SDL_SCANCODE_0, keyCode("0")},
    {SDL_SCANCODE_MINUS, keyCode("MINUS")},
    {SDL_SCANCODE_EQUALS, keyCode("EQUALS")},
    {SDL_SCANCODE_BACKSPACE, keyCode("BACK")},
    {SDL_SCANCODE_TAB, keyCode("TAB")},
    {SDL_SCANCODE_Q, keyCode("Q")},
    {SDL_SCANCODE_W, keyCode("W")},
    {SDL_SCANCODE_E, keyCode("E")},
    {SDL_SCANCODE_R, keyCode("R")},
    {SDL_SCANCODE_T, keyCode("T")},
    {SDL_SCANCODE_Y, keyCode("Y")},
    {SDL_SCANCODE_U, keyCode("U")},
    {SDL_SCANCODE_I, keyCode("I")},
    {SDL_SCANCODE_O, keyCode("O")},
    {SDL_SCANCODE_P, keyCode("P")},
    {SDL_SCANCODE_LEFTBRACKET, keyCode("LBRACKET")},
    {SDL_SCANCODE_RIGHTBRACKET, keyCode("RBRACKET")},
    {SDL_SCANCODE_RETURN, keyCode("RETURN")},
    {SDL_SCANCODE_LCTRL, keyCode("LCONTROL")},
    {SDL_SCANCODE_A, keyCode("A")},
    {SDL_SCANCODE_S, keyCode("S")},
    {SDL_SCANCODE_D, keyCode("D")},
    {SDL_SCANCODE_F, keyCode("F")},
    {SDL_SCANCODE_G, keyCode("G")},
    {SDL_SCANCODE_H, keyCode("H")},
    {SDL_SCANCODE_J, keyCode("J")},
    {SDL_SCANCODE_K, keyCode("K")},
    {SDL_SCANCODE_L, keyCode("L")},
    {SDL_SCANCODE_SEMICOLON, keyCode("SEMICOLON")},
    {SDL_SCANCODE_APOSTROPHE, keyCode("APOSTROPHE")},
    {SDL_SCANCODE_GRAVE, keyCode("GRAVE")},
    {SDL_SCANCODE_LSHIFT, keyCode("LSHIFT")},
    {SDL_SCANCODE_BACKSLASH, keyCode("BACKSLASH")},
    {SDL_SCANCODE_NONUSHASH, keyCode("BACKSLASH")},
    {SDL_SCANCODE_Z, keyCode("Z")},
    {SDL_SCANCODE_X, keyCode("X")},
    {SDL_SCANCODE_C, keyCode("C")},
    {SDL_SCANCODE_V, keyCode("V")},
    {SDL_SCANCODE_B, keyCode("B")},
    {SDL_SCANCODE_N, keyCode("N")},
    {SDL_SCANCODE_M, keyCode("M")},
    {SDL_SCANCODE_COMMA, keyCode("COMMA")},
    {SDL_SCANCODE_PERIOD, keyCode("PERIOD")},
    {SDL_SCANCODE_SLASH, keyCode("SLASH")},
    {SDL_SCANCODE_RSHIFT, keyCode("RSHIFT")},
    {SDL_SCANCODE_KP_MULTIPLY, keyCode("MULTIPLY")},
    {SDL_SCANCODE_LALT, keyCode("LMENU")},
    {SDL_SCANCODE_SPACE, keyCode("SPACE")},
    {SDL_SCANCODE_CAPSLOCK, keyCode("CAPITAL")},
    {SDL_SCANCODE_F1, keyCode("F1")},
    {SDL_SCANCODE_F2, keyCode("F2")},
    {SDL_SCANCODE_F3, keyCode("F3")},
    {SDL_SCANCODE_F4, keyCode("F4")},
    {SDL_SCANCODE_F5, keyCode("F5")},
    {SDL_SCANCODE_F6, keyCode("F6")},
    {SDL_SCANCODE_F7, keyCode("F7")},
    {SDL_SCANCODE_F8, keyCode("F8")},
    {SDL_SCANCODE_F9, keyCode("F9")},
    {SDL_SCANCODE_F10, keyCode("F10")},
    {SDL_SCANCODE_NUMLOCKCLEAR, keyCode("NUMLOCK")},
    {SDL_SCANCODE_SCROLLLOCK, keyCode("SCROLL")},
    {SDL_SCANCODE_KP_7, keyCode("NUMPAD7")},
    {SDL_SCANCODE_KP_8, keyCode("NUMPAD8")},
    {SDL_SCANCODE_KP_9, keyCode("NUMPAD9")},
    {SDL_SCANCODE_KP_MINUS, keyCode("SUBTRACT")},
    {SDL_SCANCODE_KP_4, keyCode("NUMPAD4")},
    {SDL_SCANCODE_KP_5, keyCode("NUMPAD5")},
    {SDL_SCANCODE_KP_6, keyCode("NUMPAD6")},
    {SDL_SCANCODE_KP_PLUS, keyCode("ADD")},
    {SDL_SCANCODE_KP_1, keyCode("NUMPAD1")},
    {SDL_SCANCODE_KP_2, keyCode("NUMPAD2")},
    {SDL_SCANCODE_KP_3, keyCode("NUMPAD3")},
    {SDL_SCANCODE_KP_0, keyCode("NUMPAD0")},
    {SDL_SCANCODE_KP_PERIOD, keyCode("DECIMAL")},
    {SDL_SCANCODE_NONUSBACKSLASH, keyCode("OEM_102")},
    {SDL_SCANCODE_F11, keyCode("F11")},
    {SDL_SCANCODE_F12, keyCode("F12")},
    {SDL_SCANCODE_KP_ENTER, keyCode("NUMPADENTER")},
    {SDL_SCANCODE_RCTRL, keyCode("RCONTROL")},
    {SDL_SCANCODE_KP_DIVIDE, keyCode("DIVIDE")},
    {SDL_SCANCODE_PRINTSCREEN, keyCode("SYSRQ")},
    {SDL_SCANCODE_RALT, keyCode("RMENU")},
    {SDL_SCANCODE_PAUSE, keyCode("PAUSE")},
    {SDL_SCANCODE_HOME, keyCode("HOME")},
    {SDL_SCANCODE_UP, keyCode("UP")},
    {SDL_SCANCODE_PAGEUP, keyCode("PRIOR")},
    {SDL_SCANCODE_LEFT, keyCode("LEFT")},
    {SDL_SCANCODE_RIGHT, keyCode("RIGHT")},
    {SDL_SCANCODE_END, keyCode("END")},
    {SDL_SCANCODE_DOWN, keyCode("DOWN")},
    {SDL_SCANCODE_PAGEDOWN, keyCode("NEXT")},
    {SDL_SCANCODE_INSERT, keyCode("INSERT")},
    {SDL_SCANCODE_DELETE, keyCode("DELETE")},
    {SDL_SCANCODE_LGUI, keyCode("LWIN")},
    {SDL_SCANCODE_RGUI, keyCode("RWIN")},
    {SDL_SCANCODE_APPLICATION, keyCode("APPS")},
};

bool videoReady() { return state().open && SDL_WasInit(SDL_INIT_VIDEO) != 0; }

void destroyWindow() {
    SdlState& s = state();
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

// Asks the scheduler for a short time slice for the calling thread, its nice value and
// policy kept. Linux from 6.12 takes a normal thread's sched_runtime as the slice it
// wants, and a thread with a short slice that wakes takes its processor from one with a
// longer slice at once: on a loaded machine the main thread otherwise often waited out a
// busy thread's slice (2.8 ms on 15 cores) after its sleep ended, and 1 to 4 % of frames
// started over a millisecond late. Its share of the processor stays what it was. Threads
// started later (SDL's audio thread) inherit it. Older kernels ignore the field; a thread
// run under another policy is left alone.
void requestShortSlice() {
#if defined(__linux__) && defined(SYS_sched_setattr)
    struct Attributes {  // struct sched_attr, its first version
        std::uint32_t size, policy;
        std::uint64_t flags;
        std::int32_t nice;
        std::uint32_t priority;
        std::uint64_t runtime, deadline, period;
    };
    if (sched_getscheduler(0) != SCHED_OTHER) return;
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, 0);  // this thread's
    if (errno != 0) return;
    Attributes a{};
    a.size = sizeof a;
    a.policy = SCHED_OTHER;
    a.nice = nice;
    a.runtime = 100000;                     // ns; the shortest the kernel grants
    syscall(SYS_sched_setattr, 0, &a, 0u);  // a refusal leaves the thread as it was
#endif
}

// An environment variable's value, "" when it is not set.
std::string environmentText(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool open() {
    SdlState& s = state();
    if (s.open) return true;
    // With no display named at all, say so before SDL probes its drivers: some of them
    // write lines of their own to the console when they find nothing.
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") &&
        !std::getenv("WAYLAND_DISPLAY")) {
        setErrorDetail(
            "no display could be opened: neither DISPLAY nor WAYLAND_DISPLAY is set "
            "(ORVEX_DRIVER=headless runs without a display)");
        return false;
    }
    // The engine catches SIGINT and SIGTERM itself (StopSignals.h), on every driver.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Sleeps between frames end on their instant, not up to 50 us later (the default
    // slack the kernel may add to a timer to group wake-ups).
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    requestShortSlice();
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
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (!videoNamed && waylandDisplay.empty()) {
            setErrorDetail("display " + x11Display +
                           " cannot be opened: no X server answers there (ORVEX_DRIVER=headless "
                           "runs without a display)");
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
    s.keys.clear();
    s.gamepads.open();
    s.open = true;
    return true;
}

void close() {
    SdlState& s = state();
    if (!s.open) return;
    destroyWindow();
    s.gamepads.close();
    // Audio may still be in use by the music plug-in: only what this driver started ends.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    s.open = false;
}

bool failMode(const char* what) {
    setErrorDetail(std::string(what) + ": " + SDL_GetError());
    destroyWindow();
    return false;
}

SDL_Window* createWindow(std::int32_t width, std::int32_t height) {
    const char* windowed = std::getenv("ORVEX_WINDOWED");
    const bool fullScreen = !(windowed && std::strcmp(windowed, "1") == 0);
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

// The channel masks of a window surface that our loop can fill: 32 bits a pixel.
bool framebufferLayout(const SDL_Surface* surface, WindowPixelLayout* layout) {
    if (!surface || !surface->format || !surface->pixels || surface->format->BytesPerPixel != 4)
        return false;
    const SDL_PixelFormat& f = *surface->format;
    *layout = WindowPixelLayout{f.Rmask, f.Gmask, f.Bmask, f.Amask};
    return f.Rmask && f.Gmask && f.Bmask;
}

// Fills the window's framebuffer with black; false when it cannot be locked.
bool clearWindowSurface(SdlState& s, SDL_Surface* surface) {
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    s.presenter.clear(static_cast<std::uint8_t*>(surface->pixels), surface->pitch);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return true;
}

// Gets the window's framebuffer (again, after a resize) and fits the picture to it. It is
// made black and shown whole at once: the first writes to its pages (8 MB at
// 1920 x 1080) and the X server's first copy of the whole window happen here, not in
// the first frame, which they made 12 to 15 ms late.
bool takeWindowSurface(SdlState& s) {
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

bool startRenderer(SdlState& s, std::int32_t width, std::int32_t height, PixelFormat format) {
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

bool setMode(std::int32_t width, std::int32_t height, PixelFormat format) {
    SdlState& s = state();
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
    SDL_ShowCursor(SDL_DISABLE);
    return true;
}

void presentToFramebuffer(SdlState& s, const Surface::Impl& front, const Palette& palette) {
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

void presentThroughRenderer(SdlState& s, const Surface::Impl& front, const Palette& palette) {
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

// A picture that cannot be shown now is said once and tried again next frame: the game
// goes on.
bool present(const Surface::Impl& front, const Palette* palette) {
    SdlState& s = state();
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

void saveScreenshot() {
    const SdlState& s = state();
    if (!s.shown) {
        std::cerr << "No picture shown yet: no screenshot saved" << std::endl;
        return;
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::string name = reserveScreenshotName(local);
    if (name.empty()) {
        std::cerr << "Screenshot could not be saved: no file name free in the working folder"
                  << std::endl;
        return;
    }
    std::string error;
    if (writeSurfacePng(*s.shown, s.shownPalette, name, &error))
        std::cerr << "Screenshot saved as " << name << std::endl;
    else
        std::cerr << "Screenshot " << name << " could not be saved: " << error << std::endl;
}

void toggleFullScreen() {
    SdlState& s = state();
    if (!s.window) return;
    const bool isFull = (SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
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

void queueClose() {
    if (Window* window = displayWindow()) queueMessage(Message{window, kMsgClose, 0, 0});
}

void pumpEvents() {
    if (!videoReady()) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        state().keys.onEvent(event);
        state().gamepads.onEvent(event);
        switch (event.type) {
            case SDL_QUIT:
                queueClose();
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) queueClose();
                // The framebuffer goes with the old size; the bars are drawn anew.
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) state().surfaceStale = true;
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED) state().wholeUpdate = true;
                break;
            case SDL_KEYDOWN: {
                const SDL_Keysym& key = event.key.keysym;
                if (event.key.repeat) break;
                if ((key.scancode == SDL_SCANCODE_RETURN ||
                     key.scancode == SDL_SCANCODE_KP_ENTER) &&
                    (key.mod & KMOD_ALT))
                    toggleFullScreen();
                else if (key.scancode == SDL_SCANCODE_PRINTSCREEN ||
                         key.scancode == SDL_SCANCODE_F12)
                    saveScreenshot();
                break;
            }
            default:
                break;
        }
    }
}

// The millisecond clock: whole milliseconds of the monotonic clock since the first
// reading. Its tick boundaries are known to the nanosecond, so idle() can sleep exactly
// up to the next one.
struct TickClock {
    std::chrono::steady_clock::time_point epoch = std::chrono::steady_clock::now();
    std::uint64_t lastRead = 0;  // the tick the last timeMs() handed out
};

TickClock& tickClock() {
    static TickClock c;
    return c;
}

std::uint64_t currentTick() {
    return std::uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - tickClock().epoch)
                             .count());
}

// Sleeps until the instant, to the nanosecond as far as the kernel's timer allows.
void sleepUntil(std::chrono::steady_clock::time_point instant) {
    const auto sinceEpoch =
        std::chrono::duration_cast<std::chrono::nanoseconds>(instant.time_since_epoch()).count();
    timespec until{};
    until.tv_sec = time_t(sinceEpoch / 1000000000);
    until.tv_nsec = long(sinceEpoch % 1000000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {}
}

// How the wait for a due tick is split. SDL's wait for events counts whole milliseconds
// and may wake a little late, so it ends this long before the tick; a sleep to an
// absolute instant takes the thread to just short of it, and the last stretch is spun,
// because a sleeping thread wakes tens of microseconds after its instant.
constexpr auto kEventWaitMargin = std::chrono::milliseconds(2);
#ifndef ORVEX_IDLE_SPIN_US
#define ORVEX_IDLE_SPIN_US 100
#endif
constexpr auto kSpin = std::chrono::microseconds(ORVEX_IDLE_SPIN_US);

// Called when the message queue is empty. With a wake time (the main loop gives the
// tick at which its next frame is due) the thread waits for events until shortly before
// that tick begins, then to the tick's first microsecond, and returns at once when the
// tick has already begun: the caller reads the time again and starts the frame then, not
// a tick later. Without one (another caller polling for messages), it sleeps to the next
// tick once the caller has read the running millisecond, so that no core spins.
void idle() {
    TickClock& c = tickClock();
    using std::chrono::steady_clock;
    std::uint32_t wake = 0;
    if (!takeWakeTime(&wake)) {
        const std::uint64_t now = currentTick();
        if (now == c.lastRead) sleepUntil(c.epoch + std::chrono::milliseconds(now + 1));
        return;
    }
    // The wake tick as a full count (the 32-bit one wraps), never more than 2^31 ahead.
    const std::uint64_t now = currentTick();
    const std::int32_t ahead = std::int32_t(wake - std::uint32_t(now));
    if (ahead <= 0) return;
    const steady_clock::time_point due =
        c.epoch + std::chrono::milliseconds(now + std::uint64_t(ahead));
    const auto eventWait = due - kEventWaitMargin - steady_clock::now();
    if (eventWait >= std::chrono::milliseconds(1) && videoReady()) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(eventWait).count();
        if (SDL_WaitEventTimeout(nullptr, int(ms)) == 1) return;  // a message: handle it now
    }
    if (steady_clock::now() < due - kSpin) sleepUntil(due - kSpin);
    while (steady_clock::now() < due) {}
}

bool readKeyboard(std::uint8_t keys[256]) {
    std::memset(keys, 0, 256);
    if (!videoReady()) return true;
    const HeldKeys& held = state().keys;
    for (const ScancodeKey& k : kScancodeKeys)
        if (held.isHeld(k.scancode)) keys[k.key] = 0x80;
    state().gamepads.addKeys(keys);
    return true;
}

std::uint32_t timeMs() {
    const std::uint64_t now = currentTick();
    tickClock().lastRead = now;
    return std::uint32_t(now);  // wraps at 32 bits
}
void sleepMs(std::uint32_t ms) { SDL_Delay(ms); }

void hideCursor() {
    if (videoReady()) SDL_ShowCursor(SDL_DISABLE);
}

void setTitle(const char* title) {
    if (state().window) SDL_SetWindowTitle(state().window, title);
}

constexpr Driver kSdlDriver = {
    "sdl", open,         close,  setMode, present,    pumpEvents,
    idle,  readKeyboard, timeMs, sleepMs, hideCursor, setTitle,
};

}  // namespace

const Driver& sdlDriver() { return kSdlDriver; }

}  // namespace orvex::platform
