/// @file
/// Internal to platform/system: where run-time libraries (the music plug-in) are looked for, in
/// order: the program's own folder, ../lib/orvex/ beside it (an installed game's layout), then the
/// folder the engine was configured to install its plug-in to. The system's library path comes
/// after these and the working folder never does: a stray file there must not be run.
#pragma once

#include <string>
#include <vector>

namespace orvex::platform {

// The folders above for a program in programFolder (empty when unknown), without
// repeats. Each is an absolute path without "." or ".." parts.
std::vector<std::string> librarySearchFolders(const std::string& programFolder);

// The folder holding the running program, or an empty string when it cannot be found.
std::string programFolder();

// The plug-in folder of the engine's installation, fixed when the engine was configured.
const char* installedPluginFolder();

}  // namespace orvex::platform
