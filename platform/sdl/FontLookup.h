/// @file
/// Internal to platform/sdl: finding a font's file by family and style through fontconfig.
#pragma once

#include <string>
#include <vector>

namespace orvex::platform {

// The face fontconfig picks for a request: its file, its index in the file (a collection
// holds several faces) and the family names it gives itself.
struct FoundFont {
    std::string file;
    int index = 0;
    std::vector<std::string> families;
};

// Asks fontconfig for the face that best matches family, bold and italic. false when
// fontconfig cannot start or names no file that exists.
bool lookUpFont(const std::string& family, bool bold, bool italic, FoundFont* found);

// Whether found names family among its own family names, ignoring case and spaces.
bool namesFamily(const FoundFont& found, const std::string& family);

}  // namespace orvex::platform
