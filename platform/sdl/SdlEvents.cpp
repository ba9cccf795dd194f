// SDL's events: a closed window becomes the display window's close message, a resized or
// exposed one has its framebuffer redone, and the driver's own keys act at once.
#include "platform/sdl/SdlEvents.h"

#include <SDL.h>

#include "platform/Driver.h"
#include "platform/sdl/SdlScreenshot.h"
#include "platform/sdl/SdlState.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/system/Window.h"

namespace orvex::platform::sdl {

namespace {

void queueClose() {
    if (Window* window = displayWindow()) queueMessage(Message{window, kMsgClose, 0, 0});
}

}  // namespace

void pumpEvents() {
    if (!videoReady()) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        state().keys.onEvent(event);
        state().mouse.onEvent(event);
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

}  // namespace orvex::platform::sdl
