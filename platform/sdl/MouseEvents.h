/// @file
/// Internal to platform/sdl: the mouse as told by the events in SDL's queue: where the pointer
/// last was in the window, the buttons held and the wheel's steps not yet read.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace orvex::platform {

// SDL_GetMouseState follows only what SDL itself hears from the system, as its keyboard
// state does (HeldKeys.h): events pushed into the queue never reach it. Keeping our own
// record from the events makes every mouse event count the same.
class MouseEvents {
public:
    // Notes motion, presses, releases and wheel turns. Leaving the window keeps the last
    // place; losing the focus lets go of every button.
    void onEvent(const SDL_Event& event);
    // The buttons held, and those pressed since the last take even if let go since: a
    // click shorter than a frame still shows in one snapshot. Forgets those presses.
    std::uint8_t takeButtons();
    // The wheel's steps since the last take (+: away from the user, SDL's "flipped" turned
    // back), then forgets them.
    void takeWheel(std::int32_t* steps, std::int32_t* stepsX);

    // True once a motion or button event told where the pointer is, and until it leaves.
    bool inWindow() const { return inWindow_; }
    std::int32_t windowX() const { return x_; }
    std::int32_t windowY() const { return y_; }
    void clear() { *this = MouseEvents{}; }

private:
    void placeAt(std::int32_t x, std::int32_t y);

    bool inWindow_ = false;
    std::int32_t x_ = 0, y_ = 0;
    std::uint8_t held_ = 0, pressed_ = 0;
    std::int32_t steps_ = 0, stepsX_ = 0;
};

}  // namespace orvex::platform
