// What happens when the X server goes away under a running game.
#pragma once

namespace orvex::platform {

// From now on, a lost connection to the X server ends the program at once with one line
// on standard error and exit code 1, instead of leaving the teardown to a dead connection
// (which can hang). Does nothing where the engine is built without X11.
void endOnLostDisplay();

}  // namespace orvex::platform
