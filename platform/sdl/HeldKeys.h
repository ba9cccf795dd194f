/// @file
/// Internal to platform/sdl: the keys held down, as told by the key events in SDL's queue.
#pragma once

#include <SDL.h>

#include <bitset>

namespace orvex::platform {

// SDL_GetKeyboardState follows only what SDL itself hears from the system; events pushed
// into the queue (by a test, or by a tool that synthesises key presses) never reach it.
// Keeping our own record from the events makes every key event count the same.
class HeldKeys {
public:
    // Notes presses and releases. Losing the focus lets go of every key: the releases
    // that follow go to another window.
    void onEvent(const SDL_Event& event);
    bool isHeld(SDL_Scancode scancode) const;
    void clear() { held_.reset(); }

private:
    std::bitset<SDL_NUM_SCANCODES> held_;
};

}  // namespace orvex::platform
