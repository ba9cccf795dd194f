/*
 * Keeps one process-wide table from controller inputs to key codes, filled with the defaults on
 * first use. Setting, looking up and resetting all go through that table, and an input outside the
 * enum's range is turned away before it can index it.
 */
#include "platform/input/Gamepad.h"

#include <array>

#include "platform/input/KeyNames.h"

namespace orvex::platform {

namespace {

using Table = std::array<int, kGamepadInputs>;

Table defaultTable() {
    Table t;
    // A plain array of int starts with indeterminate values, so inputs not set below, such as Y
    // and the triggers, need this to press nothing.
    t.fill(kNoKey);
    auto set = [&t](GamepadInput input, int key) { t[std::size_t(input)] = key; };
    constexpr int kEscape = keyCode("ESCAPE"), kW = keyCode("W"), kSpace = keyCode("SPACE");
    constexpr int kRightControl = keyCode("RCONTROL");
    constexpr int kUp = keyCode("UP"), kLeft = keyCode("LEFT");
    constexpr int kRight = keyCode("RIGHT"), kDown = keyCode("DOWN");
    set(GamepadInput::DpadUp, kUp);
    set(GamepadInput::DpadDown, kDown);
    set(GamepadInput::DpadLeft, kLeft);
    set(GamepadInput::DpadRight, kRight);
    set(GamepadInput::LeftStickUp, kUp);
    set(GamepadInput::LeftStickDown, kDown);
    set(GamepadInput::LeftStickLeft, kLeft);
    set(GamepadInput::LeftStickRight, kRight);
    set(GamepadInput::A, kSpace);
    set(GamepadInput::B, kW);
    set(GamepadInput::X, kRightControl);
    set(GamepadInput::Start, kEscape);
    return t;
}

Table& table() {
    static Table t = defaultTable();
    return t;
}

bool valid(GamepadInput input) { return int(input) >= 0 && int(input) < kGamepadInputs; }

}  // namespace

bool setGamepadKey(GamepadInput input, int keyCode) {
    // kNoKey is -1, so -1 passes and clears a mapping, while -2 and 256 are refused with the table
    // unchanged.
    if (!valid(input) || keyCode < kNoKey || keyCode > 255) return false;
    table()[std::size_t(input)] = keyCode;
    return true;
}

int gamepadKey(GamepadInput input) { return valid(input) ? table()[std::size_t(input)] : kNoKey; }

void resetGamepadKeys() { table() = defaultTable(); }

}  // namespace orvex::platform
