// Copies an owning platform object (COPIED names its type): must not compile.
#include "orvex.h"

void copy(const orvex::platform::COPIED& original) {
    orvex::platform::COPIED duplicate = original;
    (void)duplicate;
}
