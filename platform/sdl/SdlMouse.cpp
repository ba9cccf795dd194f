// The mouse snapshot: the events' record (MouseEvents) read through the picture's place in
// the window.
#include "platform/sdl/SdlMouse.h"

#include <SDL.h>

#include "platform/display/present/PicturePoint.h"
#include "platform/sdl/SdlState.h"

namespace orvex::platform::sdl {

bool readMouse(MouseState* mouse) {
    *mouse = MouseState{};
    if (!videoReady()) return true;
    State& s = state();
    mouse->x = s.pointerX;
    mouse->y = s.pointerY;
    if (s.mouse.inWindow() && s.window) {
        // The renderer's logical size has SDL give its events in the picture's pixels
        // already; the framebuffer's are the window's.
        const PicturePoint p =
            s.framebuffer ? windowToPicture(s.mouse.windowX(), s.mouse.windowY(),
                                            s.presenter.picture(), s.width, s.height)
                          : onPicture(s.mouse.windowX(), s.mouse.windowY(), s.width, s.height);
        mouse->x = p.x;
        mouse->y = p.y;
        mouse->over = p.over;
    }
    s.pointerX = mouse->x;
    s.pointerY = mouse->y;
    mouse->buttons = s.mouse.takeButtons();
    s.mouse.takeWheel(&mouse->wheel, &mouse->wheelX);
    return true;
}

void showCursor(bool shown) {
    if (videoReady()) SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace orvex::platform::sdl
