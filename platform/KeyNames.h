// Names of the keyboard's key codes (DirectInput numbering: ESCAPE 1, SPACE 57, UP 200...).
#pragma once

#include <string_view>

namespace orvex::platform {

// The code of a key by its name, case-insensitive ("space", "RCONTROL"); -1 if unknown.
int keyCodeForName(std::string_view name);
// The name of a key code, or nullptr when no key of a standard keyboard has it.
const char* keyNameForCode(int code);

}  // namespace orvex::platform
