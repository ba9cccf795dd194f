/// @file
/// The one list of the keyboard's keys: each key's name, as scripts and logs write it, and
/// its key code (DirectInput numbering: ESCAPE 1, SPACE 57, UP 200...). Everything else
/// names keys through it: the key constants games use, the gamepad's default mapping, the
/// script reader and recorder, and the sdl backend's table of scancodes.
#pragma once

#include <cstdint>
#include <string_view>

namespace orvex::platform {

/// A key's name and code.
struct KeyName {
    const char* name;   ///< upper case, as scripts write it ("ESCAPE")
    std::uint8_t code;  ///< DirectInput code 0-255
};

/// Every key of a standard keyboard, by code.
inline constexpr KeyName kKeyNames[] = {
    {"ESCAPE", 1},      {"1", 2},         {"2", 3},
    {"3", 4},           {"4", 5},         {"5", 6},
    {"6", 7},           {"7", 8},         {"8", 9},
    {"9", 10},          {"0", 11},        {"MINUS", 12},
    {"EQUALS", 13},     {"BACK", 14},     {"TAB", 15},
    {"Q", 16},          {"W", 17},        {"E", 18},
    {"R", 19},          {"T", 20},        {"Y", 21},
    {"U", 22},          {"I", 23},        {"O", 24},
    {"P", 25},          {"LBRACKET", 26}, {"RBRACKET", 27},
    {"RETURN", 28},     {"LCONTROL", 29}, {"A", 30},
    {"S", 31},          {"D", 32},        {"F", 33},
    {"G", 34},          {"H", 35},        {"J", 36},
    {"K", 37},          {"L", 38},        {"SEMICOLON", 39},
    {"APOSTROPHE", 40}, {"GRAVE", 41},    {"LSHIFT", 42},
    {"BACKSLASH", 43},  {"Z", 44},        {"X", 45},
    {"C", 46},          {"V", 47},        {"B", 48},
    {"N", 49},          {"M", 50},        {"COMMA", 51},
    {"PERIOD", 52},     {"SLASH", 53},    {"RSHIFT", 54},
    {"MULTIPLY", 55},   {"LMENU", 56},    {"SPACE", 57},
    {"CAPITAL", 58},    {"F1", 59},       {"F2", 60},
    {"F3", 61},         {"F4", 62},       {"F5", 63},
    {"F6", 64},         {"F7", 65},       {"F8", 66},
    {"F9", 67},         {"F10", 68},      {"NUMLOCK", 69},
    {"SCROLL", 70},     {"NUMPAD7", 71},  {"NUMPAD8", 72},
    {"NUMPAD9", 73},    {"SUBTRACT", 74}, {"NUMPAD4", 75},
    {"NUMPAD5", 76},    {"NUMPAD6", 77},  {"ADD", 78},
    {"NUMPAD1", 79},    {"NUMPAD2", 80},  {"NUMPAD3", 81},
    {"NUMPAD0", 82},    {"DECIMAL", 83},  {"OEM_102", 86},
    {"F11", 87},        {"F12", 88},      {"NUMPADENTER", 156},
    {"RCONTROL", 157},  {"DIVIDE", 181},  {"SYSRQ", 183},
    {"RMENU", 184},     {"PAUSE", 197},   {"HOME", 199},
    {"UP", 200},        {"PRIOR", 201},   {"LEFT", 203},
    {"RIGHT", 205},     {"END", 207},     {"DOWN", 208},
    {"NEXT", 209},      {"INSERT", 210},  {"DELETE", 211},
    {"LWIN", 219},      {"RWIN", 220},    {"APPS", 221},
};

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

}  // namespace orvex::platform
