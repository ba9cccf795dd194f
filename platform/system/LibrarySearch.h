/// @file
/// Internal to platform/system: where run-time libraries (the music plug-in) are looked for, in
/// order: the program's own folder, ../lib/orvex/ beside it (an installed game's layout), then the
/// folder the engine was configured to install its plug-in to. The system's library path comes
/// after these: first each absolute folder of LD_LIBRARY_PATH, searched here and not by the
/// loader, then the loader's own places (its cache, /usr/lib). The working folder never comes:
/// a stray file there must not be run, and an empty or relative element of LD_LIBRARY_PATH
/// ("", ".", "lib") would name it or a folder in it.
#pragma once

#include <string>
#include <vector>

namespace orvex::platform {

// The folders above for a program in programFolder (empty when unknown), without
// repeats. Each is an absolute path without "." or ".." parts.
std::vector<std::string> librarySearchFolders(const std::string& programFolder);

// The folders of an LD_LIBRARY_PATH value (null: unset) searched in that step, in order,
// without repeats or those in `already`. Empty and relative elements, and the working folder
// however it is spelled (workingFolder: the absolute path of the process's own), go to
// *skipped instead.
std::vector<std::string> libraryPathFolders(const char* value, const std::string& workingFolder,
                                            const std::vector<std::string>& already,
                                            std::vector<std::string>* skipped);

// The folder holding the running program, or an empty string when it cannot be found.
std::string programFolder();

// The plug-in folder of the engine's installation, fixed when the engine was configured.
const char* installedPluginFolder();

}  // namespace orvex::platform
