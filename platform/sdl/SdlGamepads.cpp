/*
 * Turns connected game controllers into key presses in the same 256-byte snapshot that the
 * keyboard fills. SDL's device events keep the list of opened controllers up to date, and addKeys
 * polls those controllers through two tables, one of buttons and one of axis directions, passing
 * what is held through the gamepad mapping. Until open has succeeded, events are ignored and the
 * list stays empty, so addKeys changes nothing.
 */
#include "platform/sdl/SdlGamepads.h"

#include <algorithm>
#include <iostream>

#include "platform/input/Gamepad.h"

namespace orvex::platform {

namespace {

struct ButtonInput {
    SDL_GameControllerButton button;
    GamepadInput input;
};
constexpr ButtonInput kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, GamepadInput::A},
    {SDL_CONTROLLER_BUTTON_B, GamepadInput::B},
    {SDL_CONTROLLER_BUTTON_X, GamepadInput::X},
    {SDL_CONTROLLER_BUTTON_Y, GamepadInput::Y},
    {SDL_CONTROLLER_BUTTON_BACK, GamepadInput::Back},
    {SDL_CONTROLLER_BUTTON_GUIDE, GamepadInput::Guide},
    {SDL_CONTROLLER_BUTTON_START, GamepadInput::Start},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, GamepadInput::LeftStickPress},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, GamepadInput::RightStickPress},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, GamepadInput::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, GamepadInput::RightShoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, GamepadInput::DpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, GamepadInput::DpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, GamepadInput::DpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, GamepadInput::DpadRight},
};

// An axis beyond the dead zone on one side; triggers only go positive.
struct AxisInput {
    SDL_GameControllerAxis axis;
    // Multiplied into the reading so that one comparison serves both directions: -20000 on LEFTY
    // becomes 20000 for the -1 entry (LeftStickUp) and stays -20000 for the +1 entry.
    int sign;
    GamepadInput input;
};
constexpr AxisInput kAxes[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, -1, GamepadInput::LeftStickLeft},
    {SDL_CONTROLLER_AXIS_LEFTX, +1, GamepadInput::LeftStickRight},
    {SDL_CONTROLLER_AXIS_LEFTY, -1, GamepadInput::LeftStickUp},
    {SDL_CONTROLLER_AXIS_LEFTY, +1, GamepadInput::LeftStickDown},
    {SDL_CONTROLLER_AXIS_RIGHTX, -1, GamepadInput::RightStickLeft},
    {SDL_CONTROLLER_AXIS_RIGHTX, +1, GamepadInput::RightStickRight},
    {SDL_CONTROLLER_AXIS_RIGHTY, -1, GamepadInput::RightStickUp},
    {SDL_CONTROLLER_AXIS_RIGHTY, +1, GamepadInput::RightStickDown},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, +1, GamepadInput::LeftTrigger},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, +1, GamepadInput::RightTrigger},
};

// The instance ID stays with a controller while it is connected, whereas a device index can shift
// as others come and go, so controllers are compared by this ID.
SDL_JoystickID idOf(SDL_GameController* pad) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
}

void press(std::uint8_t keys[256], GamepadInput input) {
    const int key = gamepadKey(input);
    // An input with no key mapped is dropped here, before kNoKey could be used as an index.
    // Nothing is ever cleared, so inputs or controllers sharing a key add up.
    if (key != kNoKey) keys[key] = 0x80;
}

}  // namespace

void SdlGamepads::open() {
    if (started_) return;
    // The engine catches SIGINT and SIGTERM itself (StopSignals.h): SDL must not.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // On failure started_ stays false, so a later call of open tries again.
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started_)
        std::cerr << "Game controllers cannot be used: " << SDL_GetError()
                  << " (the keyboard still works)" << std::endl;
}

void SdlGamepads::close() {
    // Controllers are closed before the subsystem that owns them is shut down. With the list
    // emptied and started_ reset, a second close does nothing, and the one successful start is
    // matched by one quit.
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    pads_.clear();
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started_ = false;
}

void SdlGamepads::onEvent(const SDL_Event& event) {
    if (!started_) return;
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        // For an added device, which is a device index; for a removed one it is the instance ID.
        // The index is turned into an ID before it is compared with the open controllers.
        const int index = event.cdevice.which;
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
        const bool known = std::any_of(pads_.begin(), pads_.end(),
                                       [id](SDL_GameController* p) { return idOf(p) == id; });
        // Opening a controller again would list it twice, and its removal would then take out only
        // one of the entries.
        if (known) return;
        if (SDL_GameController* pad = SDL_GameControllerOpen(index)) pads_.push_back(pad);
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        const SDL_JoystickID id = event.cdevice.which;
        for (auto it = pads_.begin(); it != pads_.end(); ++it) {
            if (idOf(*it) != id) continue;
            SDL_GameControllerClose(*it);
            pads_.erase(it);
            // The erase has invalidated the iterator, so the loop must end here; an ID appears at
            // most once in the list anyway.
            break;
        }
    }
}

void SdlGamepads::addKeys(std::uint8_t keys[256]) const {
    for (SDL_GameController* pad : pads_) {
        for (const ButtonInput& b : kButtons)
            if (SDL_GameControllerGetButton(pad, b.button)) press(keys, b.input);
        // The reading must exceed the dead zone; one exactly equal to it does not count. The
        // product is taken as int, where -32768 times -1 still fits.
        for (const AxisInput& a : kAxes)
            if (int(SDL_GameControllerGetAxis(pad, a.axis)) * a.sign > kGamepadDeadZone)
                press(keys, a.input);
    }
}

}  // namespace orvex::platform
