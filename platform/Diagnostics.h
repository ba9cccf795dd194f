/// @file
/// What the platform says about itself: why the last call failed, debugger output, the
/// engine's informational lines and the backend in use.
#pragma once
#pragma GCC visibility push(default)

#include <ostream>
#include <string>

namespace orvex::platform {

/// @addtogroup platform_system
/// @{

/// Why the last failing call of this layer failed, in words (may be empty).
const std::string& lastErrorDetail();
/// Forgets the reason of an earlier failure, so that the next one is not mistaken for it.
void clearErrorDetail();
/// Debugger output: written to standard error only when ORVEX_DEBUG_OUTPUT is set.
void debugOutput(const char* text);
/// Where the engine writes an informational line (the start-up banner, the shutdown steps,
/// the frame rate): stream itself, or under ORVEX_LOG=quiet a stream that writes nothing.
/// Failures and warnings are written straight to their stream, whatever ORVEX_LOG says.
std::ostream& informational(std::ostream& stream);
/// Reads ORVEX_LOG: unset, empty or "normal" writes every line, "quiet" leaves the
/// informational ones out. Any other value ends the program at once with one line on
/// standard error and exit code 1; the game object's constructor checks it first thing.
void checkLogSetting();
/// Name of the driver in use ("sdl" or "headless").
const char* driverName();

/// @}

}  // namespace orvex::platform
#pragma GCC visibility pop
