// Reading the creation parameter text: name|value pairs separated by '|'.
#pragma once

#include <string>

namespace npmod32 {

struct PlayerOptions {
    bool loop = false;  // repeat the song for ever
};

// Names are read in pairs, later pairs overriding earlier ones. A value is true for
// "true", "yes", "1" or "on" and false for "false", "no", "0" or "off", names and values
// ignoring case; any other value leaves the option as it was. Unknown names are ignored;
// a name without a value, empty fields and a null text are tolerated.
PlayerOptions parseParamText(const char* text);

}  // namespace npmod32
