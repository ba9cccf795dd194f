/// @file
/// What each button and stick direction of a game controller presses on the keyboard: a
/// controller drives a game through the same 256-key snapshot, so games only read keyDown.
/// The table is the same for every controller; the sdl driver reads controllers through it
/// (the headless driver has none: a script's keys stay its only input).
#pragma once
#pragma GCC visibility push(default)

namespace orvex::platform {

/// @addtogroup gamepads
/// @{

/// The buttons, stick directions and triggers of a game controller.
enum class GamepadInput {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStickPress,
    RightStickPress,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    /// Stick directions and triggers count as pressed beyond the dead zone.
    LeftStickLeft,
    LeftStickRight,
    LeftStickUp,
    LeftStickDown,
    RightStickLeft,
    RightStickRight,
    RightStickUp,
    RightStickDown,
    LeftTrigger,
    RightTrigger,
    Count
};

constexpr int kGamepadInputs = int(GamepadInput::Count);  ///< how many inputs there are
/// A mapping to no key: the input presses nothing.
constexpr int kNoKey = -1;
/// How far a stick or trigger must move (of 32767) before it counts as pressed.
constexpr int kGamepadDeadZone = 8000;

/// Maps an input to a key code 0-255, or to kNoKey. false (and no change) for any other
/// code or input.
bool setGamepadKey(GamepadInput input, int keyCode);
/// The key an input presses, or kNoKey.
int gamepadKey(GamepadInput input);
/// The default: d-pad and left stick to the arrow keys, A to Space, B to W, X to Right
/// Control, Start to Escape; nothing else mapped.
void resetGamepadKeys();

/// @}

}  // namespace orvex::platform
#pragma GCC visibility pop
