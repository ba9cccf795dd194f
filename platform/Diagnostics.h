/// @file
/// What the platform says about itself: why the last call failed, debugger output and
/// the backend in use.
#pragma once

#include <string>

namespace orvex::platform {

/// Why the last failing call of this layer failed, in words (may be empty).
const std::string& lastErrorDetail();
/// Forgets the reason of an earlier failure, so that the next one is not mistaken for it.
void clearErrorDetail();
/// Debugger output: written to standard error only when ORVEX_DEBUG_OUTPUT is set.
void debugOutput(const char* text);
/// Name of the driver in use ("sdl" or "headless").
const char* driverName();

}  // namespace orvex::platform
