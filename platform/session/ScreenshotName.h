/// @file
/// Internal to platform/session: names of screenshot files: the time they were taken, and a counter
/// when that name is taken.
#pragma once

#include <ctime>
#include <string>

namespace orvex::platform {

// Creates an empty file named after the moment given ("orvex-20261218-190405.png", then
// "orvex-20261218-190405-2.png", "-3" and so on when the name is already taken) in the
// working folder and returns its name; the file is created exclusively, so two shots in
// the same second never share a file. "" when no name could be reserved.
std::string reserveScreenshotName(const std::tm& when);

}  // namespace orvex::platform
