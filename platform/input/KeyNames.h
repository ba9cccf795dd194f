/// @file
/// The one list of the keyboard's keys: each key's name, as scripts and logs write it, and
/// its key code (DirectInput numbering: ESCAPE 1, SPACE 57, UP 200...). Everything else
/// names keys through it: the key constants games use, the gamepad's default mapping, the
/// script reader and recorder, and the sdl backend's table of scancodes.
#pragma once
#pragma GCC visibility push(default)

#include <cstdint>
#include <string_view>

/// Every key of a standard keyboard, by code, as one list: KEY(name in C++, name in
/// scripts, code). The C++ names are the keys' own words in mixed case ("Escape", "F12",
/// "Q"), with a few rules where the script names are terse: digits are Digit0-Digit9, an L or
/// R prefix is spelled Left or Right (LCONTROL is LeftControl, LMENU LeftAlt, LWIN
/// LeftWindows), the keypad's keys start with Numpad (SUBTRACT is NumpadMinus, ADD
/// NumpadPlus, DECIMAL NumpadPeriod, MULTIPLY NumpadMultiply, DIVIDE NumpadDivide), BACK is
/// Backspace, CAPITAL CapsLock, SCROLL ScrollLock, PRIOR PageUp, NEXT PageDown, APPS
/// Application and OEM_102 (the extra key beside the left Shift) Oem102. The script names,
/// the orvex::keys constants and kKeyNames all come from here.
/// @ingroup keys
#define ORVEX_KEY_TABLE(KEY)             \
    KEY(Escape, "ESCAPE", 1)             \
    KEY(Digit1, "1", 2)                  \
    KEY(Digit2, "2", 3)                  \
    KEY(Digit3, "3", 4)                  \
    KEY(Digit4, "4", 5)                  \
    KEY(Digit5, "5", 6)                  \
    KEY(Digit6, "6", 7)                  \
    KEY(Digit7, "7", 8)                  \
    KEY(Digit8, "8", 9)                  \
    KEY(Digit9, "9", 10)                 \
    KEY(Digit0, "0", 11)                 \
    KEY(Minus, "MINUS", 12)              \
    KEY(Equals, "EQUALS", 13)            \
    KEY(Backspace, "BACK", 14)           \
    KEY(Tab, "TAB", 15)                  \
    KEY(Q, "Q", 16)                      \
    KEY(W, "W", 17)                      \
    KEY(E, "E", 18)                      \
    KEY(R, "R", 19)                      \
    KEY(T, "T", 20)                      \
    KEY(Y, "Y", 21)                      \
    KEY(U, "U", 22)                      \
    KEY(I, "I", 23)                      \
    KEY(O, "O", 24)                      \
    KEY(P, "P", 25)                      \
    KEY(LeftBracket, "LBRACKET", 26)     \
    KEY(RightBracket, "RBRACKET", 27)    \
    KEY(Return, "RETURN", 28)            \
    KEY(LeftControl, "LCONTROL", 29)     \
    KEY(A, "A", 30)                      \
    KEY(S, "S", 31)                      \
    KEY(D, "D", 32)                      \
    KEY(F, "F", 33)                      \
    KEY(G, "G", 34)                      \
    KEY(H, "H", 35)                      \
    KEY(J, "J", 36)                      \
    KEY(K, "K", 37)                      \
    KEY(L, "L", 38)                      \
    KEY(Semicolon, "SEMICOLON", 39)      \
    KEY(Apostrophe, "APOSTROPHE", 40)    \
    KEY(Grave, "GRAVE", 41)              \
    KEY(LeftShift, "LSHIFT", 42)         \
    KEY(Backslash, "BACKSLASH", 43)      \
    KEY(Z, "Z", 44)                      \
    KEY(X, "X", 45)                      \
    KEY(C, "C", 46)                      \
    KEY(V, "V", 47)                      \
    KEY(B, "B", 48)                      \
    KEY(N, "N", 49)                      \
    KEY(M, "M", 50)                      \
    KEY(Comma, "COMMA", 51)              \
    KEY(Period, "PERIOD", 52)            \
    KEY(Slash, "SLASH", 53)              \
    KEY(RightShift, "RSHIFT", 54)        \
    KEY(NumpadMultiply, "MULTIPLY", 55)  \
    KEY(LeftAlt, "LMENU", 56)            \
    KEY(Space, "SPACE", 57)              \
    KEY(CapsLock, "CAPITAL", 58)         \
    KEY(F1, "F1", 59)                    \
    KEY(F2, "F2", 60)                    \
    KEY(F3, "F3", 61)                    \
    KEY(F4, "F4", 62)                    \
    KEY(F5, "F5", 63)                    \
    KEY(F6, "F6", 64)                    \
    KEY(F7, "F7", 65)                    \
    KEY(F8, "F8", 66)                    \
    KEY(F9, "F9", 67)                    \
    KEY(F10, "F10", 68)                  \
    KEY(NumLock, "NUMLOCK", 69)          \
    KEY(ScrollLock, "SCROLL", 70)        \
    KEY(Numpad7, "NUMPAD7", 71)          \
    KEY(Numpad8, "NUMPAD8", 72)          \
    KEY(Numpad9, "NUMPAD9", 73)          \
    KEY(NumpadMinus, "SUBTRACT", 74)     \
    KEY(Numpad4, "NUMPAD4", 75)          \
    KEY(Numpad5, "NUMPAD5", 76)          \
    KEY(Numpad6, "NUMPAD6", 77)          \
    KEY(NumpadPlus, "ADD", 78)           \
    KEY(Numpad1, "NUMPAD1", 79)          \
    KEY(Numpad2, "NUMPAD2", 80)          \
    KEY(Numpad3, "NUMPAD3", 81)          \
    KEY(Numpad0, "NUMPAD0", 82)          \
    KEY(NumpadPeriod, "DECIMAL", 83)     \
    KEY(Oem102, "OEM_102", 86)           \
    KEY(F11, "F11", 87)                  \
    KEY(F12, "F12", 88)                  \
    KEY(NumpadEnter, "NUMPADENTER", 156) \
    KEY(RightControl, "RCONTROL", 157)   \
    KEY(NumpadDivide, "DIVIDE", 181)     \
    KEY(SysRq, "SYSRQ", 183)             \
    KEY(RightAlt, "RMENU", 184)          \
    KEY(Pause, "PAUSE", 197)             \
    KEY(Home, "HOME", 199)               \
    KEY(Up, "UP", 200)                   \
    KEY(PageUp, "PRIOR", 201)            \
    KEY(Left, "LEFT", 203)               \
    KEY(Right, "RIGHT", 205)             \
    KEY(End, "END", 207)                 \
    KEY(Down, "DOWN", 208)               \
    KEY(PageDown, "NEXT", 209)           \
    KEY(Insert, "INSERT", 210)           \
    KEY(Delete, "DELETE", 211)           \
    KEY(LeftWindows, "LWIN", 219)        \
    KEY(RightWindows, "RWIN", 220)       \
    KEY(Application, "APPS", 221)

namespace orvex::platform {

/// @addtogroup keys
/// @{

/// A key's name and code.
struct KeyName {
    const char* name;   ///< upper case, as scripts write it ("ESCAPE")
    std::uint8_t code;  ///< DirectInput code 0-255
};

/// @cond
#define ORVEX_KEY_NAME(cppName, scriptName, code) {scriptName, code},
/// @endcond
/// Every key of a standard keyboard, by code.
inline constexpr KeyName kKeyNames[] = {ORVEX_KEY_TABLE(ORVEX_KEY_NAME)};
#undef ORVEX_KEY_NAME

/// The code of a key by its name, case-insensitive ("space", "RCONTROL"); -1 if unknown.
constexpr int keyCodeForName(std::string_view name) {
    for (const KeyName& key : kKeyNames) {
        std::size_t i = 0;
        for (; i < name.size() && key.name[i] != '\0'; ++i) {
            const char c = name[i] >= 'a' && name[i] <= 'z' ? char(name[i] - 'a' + 'A') : name[i];
            if (c != key.name[i]) break;
        }
        if (i == name.size() && key.name[i] == '\0') return key.code;
    }
    return -1;
}

/// The code of a key named in the source: a name missing from the list does not compile
/// where a constant is needed (the throw is never reached at run time by a known name).
constexpr std::uint8_t keyCode(std::string_view name) {
    const int code = keyCodeForName(name);
    if (code < 0) throw "no key of that name";
    return std::uint8_t(code);
}

/// The name of a key code, or nullptr when no key of a standard keyboard has it.
const char* keyNameForCode(int code);

/// @}

}  // namespace orvex::platform
#pragma GCC visibility pop
