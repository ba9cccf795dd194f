/*
 * Folds SDL's mouse and window events into a small record that is read by taking from it. onEvent
 * writes the place, the button bits and the wheel sums; takeButtons and takeWheel hand them out
 * and reset what must count once. A second take with no event between gives the held buttons alone
 * and zero steps.
 */
#include "platform/sdl/MouseEvents.h"

#include "platform/input/Mouse.h"

namespace orvex::platform {

namespace {

// SDL's button number (SDL_BUTTON_LEFT is 1, then middle, right, X1, X2) to our bit; 0 for
// any other.
std::uint8_t buttonBit(Uint8 button) {
    // Button 3 gives 1u << 2 = 4; button 0 fails the first test, so the shift count is never
    // negative.
    return button >= SDL_BUTTON_LEFT && button < SDL_BUTTON_LEFT + kMouseButtons
               ? std::uint8_t(1u << (button - SDL_BUTTON_LEFT))
               : 0;
}

}  // namespace

void MouseEvents::placeAt(std::int32_t x, std::int32_t y) {
    inWindow_ = true;
    x_ = x;
    y_ = y;
}

void MouseEvents::onEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            placeAt(event.motion.x, event.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
            placeAt(event.button.x, event.button.y);
            held_ |= buttonBit(event.button.button);
            pressed_ |= buttonBit(event.button.button);
            break;
        case SDL_MOUSEBUTTONUP:
            placeAt(event.button.x, event.button.y);
            // An unknown button's bit is 0, so its complement clears nothing.
            held_ &= std::uint8_t(~buttonBit(event.button.button));
            break;
        case SDL_MOUSEWHEEL: {
            const int sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            steps_ += sign * event.wheel.y;
            stepsX_ += sign * event.wheel.x;
            break;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) inWindow_ = false;
            // Only held_ is cleared: a press not yet taken still shows once.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) held_ = 0;
            break;
        default:
            break;
    }
}

std::uint8_t MouseEvents::takeButtons() {
    const std::uint8_t buttons = held_ | pressed_;
    pressed_ = 0;
    return buttons;
}

void MouseEvents::takeWheel(std::int32_t* steps, std::int32_t* stepsX) {
    *steps = steps_;
    *stepsX = stepsX_;
    steps_ = stepsX_ = 0;
}

}  // namespace orvex::platform
