/*
 * Turns SDL's key events into one held bit per scancode, which the SDL driver's keyboard snapshot
 * reads.
 */
#include "platform/sdl/HeldKeys.h"

namespace orvex::platform {

void HeldKeys::onEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const int scancode = event.key.keysym.scancode;
            // The bitset's index is unchecked, so codes outside its range are dropped; an
            // auto-repeated press just sets its bit again.
            if (scancode > SDL_SCANCODE_UNKNOWN && scancode < SDL_NUM_SCANCODES)
                held_[std::size_t(scancode)] = event.type == SDL_KEYDOWN;
            break;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) clear();
            break;
        default:
            break;
    }
}

bool HeldKeys::isHeld(SDL_Scancode scancode) const {
    // The range test comes first, so a bad scancode answers false without being used as an index.
    return scancode > SDL_SCANCODE_UNKNOWN && scancode < SDL_NUM_SCANCODES &&
           held_[std::size_t(scancode)];
}

}  // namespace orvex::platform
