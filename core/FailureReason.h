// The line that says why something failed, written before the engine's own message line:
// it names the file or setting and the reason ("Flamer.bmp: truncated: 100 of 18486
// bytes"), so that "Unable to load ..." is never the only word on it.
#pragma once

#include <string>

namespace orvex {

// Writes the reason as one line on standard error; nothing when it is empty.
void reportReason(const std::string& reason);
// Writes the platform layer's reason for the call that just failed, when it gave one, and
// forgets it. Call platform::clearErrorDetail() before the call it explains.
void reportPlatformReason();

}  // namespace orvex
