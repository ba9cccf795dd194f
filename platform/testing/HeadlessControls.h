/// @file
/// Controls of the headless driver for tests (no effect under the sdl driver). Only the
/// orvex_testing library has them.
#pragma once

#include <cstdint>
#include <string>

namespace orvex::platform::headless {
// Replaces the keyboard script (same syntax as the ORVEX_INPUT file). Returns false and
// sets lastErrorDetail() on a bad line.
bool setScript(const std::string& text);
// Sets which flips are captured, as in ORVEX_CAPTURE_FRAMES, and the folder.
void setCapture(const std::string& frames, const std::string& folder);
// The virtual clock: read and move it.
std::uint32_t now();
void advance(std::uint32_t ms);
// Counters that tests read.
std::uint32_t flipCount();
std::uint32_t keyboardReads();
// Back to the state of a fresh process (clock, script, counters, windows, queue).
void reset();
}  // namespace orvex::platform::headless
