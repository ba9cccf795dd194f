// Whether the base init (OrvexGame::init()) has set up the display and the keyboard, and
// the reason line of a call that needs it and came first: a game's own init that forgets
// the base init, or calls before it, gets "<call>: call OrvexGame::init() first" before the
// engine's failure line.
#pragma once

#include <string>

namespace orvex {

// True once the base init has made the back buffer (and until the game object goes).
bool baseInitDone();
// Writes "<call>: call OrvexGame::init() first" as one line on standard error.
void reportNeedsBaseInit(const std::string& call);
// The mode the base init sets unless the game asks for another, 640x480x8: the engine's
// own setting, made by the game object's constructor and the main function, never refused.
void resetScreenMode();

}  // namespace orvex
