/*
 * Finds a key's name by scanning kKeyNames for its code.
 */
#include "platform/input/KeyNames.h"

namespace orvex::platform {

const char* keyNameForCode(int code) {
    for (const KeyName& key : kKeyNames)
        if (key.code == code) return key.name;
    return nullptr;
}

}  // namespace orvex::platform
