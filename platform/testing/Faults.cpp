// The faults in force, for the orvex_testing library only.
#ifdef ORVEX_TESTING

#include "platform/testing/Faults.h"

namespace orvex::platform {

// Never destroyed: the game object's destructor runs during static destruction and may
// still read a fault.
Faults& faults() {
    static auto* current = new Faults;
    return *current;
}

void resetFaults() { faults() = Faults{}; }

}  // namespace orvex::platform

#endif
