/// @file
/// Where the files a game names are found: its pictures, palettes and music.
#pragma once

#include <string>

namespace orvex::platform {

// Looks for a file the game names. An absolute name is taken as it stands. A relative one
// is looked for from the working folder first, so that a game run from its own folder
// behaves as it always has, then from the folder of the program itself, so that a game
// started from anywhere finds the assets beside it.
// true with *path set to the name to open; false with *reason set to one line such as
// "PX.mod: not found (looked in /home/u and /home/u/game)".
bool findAssetFile(const std::string& name, std::string* path, std::string* reason);

}  // namespace orvex::platform
