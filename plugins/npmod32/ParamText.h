// Reading the creation parameter text: name|value pairs separated by '|'.
#pragma once

#include <string>

namespace npmod32 {

struct PlayerOptions {
    bool loop = false;  // repeat the song for ever
};

// Unknown names are ignored; a name without a value, empty fields and a null text are
// tolerated. Names and the values "true"/"false"/"yes"/"no"/"1"/"0" ignore case.
PlayerOptions parseParamText(const char* text);

}  // namespace npmod32
