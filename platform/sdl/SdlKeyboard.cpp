// The keyboard snapshot: the keys held, through the table of SDL scancodes to key codes.
#include "platform/sdl/SdlKeyboard.h"

#include <SDL.h>

#include <cstring>

#include "platform/input/KeyNames.h"
#include "platform/sdl/SdlState.h"

namespace orvex::platform::sdl {

namespace {

// SDL scancodes to the engine's keys, by their names in the keyboard's list of keys.
struct ScancodeKey {
    // The physical place of a key, not the character it types: SDL_SCANCODE_Q is the key right of
    // Tab on a US layout, and on a French keyboard that same place is marked A.
    SDL_Scancode scancode;
    // Used directly as the index into the snapshot; as a byte it cannot reach past the 256
    // entries.
    std::uint8_t key;
};
// The names are resolved at compile time, so a snapshot does no name lookups. Two scancodes may
// lead to one key, as BACKSLASH and NONUSHASH do: either sets it, and it stays held until both are
// up. The order of the entries does not matter, since they only ever set bytes. A scancode missing
// from the table, such as F13, never reaches the snapshot from the keyboard.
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

}  // namespace

// Builds the snapshot afresh on each call, in a fixed order: everything cleared, then the
// keyboard's held keys, then the gamepads' on top. A byte ends up either 0 or 0x80, however many
// sources hold that key. It carries no history, so a caller that wants to know whether a key has
// just gone down must compare two snapshots.
bool readKeyboard(std::uint8_t keys[256]) {
    // Cleared before the check below, so that a caller gets an empty snapshot and not its old
    // bytes when video is not running. The later steps only set keys, so without this a released
    // key would look held for as long as the caller reused the array.
    std::memset(keys, 0, 256);
    // Without video there are no key events to go by, and the gamepads are skipped too. The result
    // is still true: an empty snapshot counts as a successful read.
    if (!videoReady()) return true;
    // This is the record built from key events, not a query of the device, so a press or release
    // shows up here only once its event has been handled.
    const HeldKeys& held = state().keys;
    // The table is walked rather than the held keys, so the cost is the same whether none or
    // several are down. With only F held, the entry for F sets its byte to 0x80 and the other
    // bytes stay 0.
    for (const ScancodeKey& k : kScancodeKeys)
        if (held.isHeld(k.scancode)) keys[k.key] = 0x80;
    // Must come after the clearing, which would otherwise wipe the gamepads' keys. They are merged
    // in, not substituted: a key held on the keyboard stays held when a controller input mapped to
    // it is released.
    state().gamepads.addKeys(keys);
    return true;
}

}  // namespace orvex::platform::sdl
