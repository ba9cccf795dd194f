// The command line of orvex-mapview: a map, a PNG to write, and how to show the map.
#pragma once

#include <cstdint>
#include <string>

namespace mapview {

// What to draw: the whole map by default, or one screen of it (--view).
struct Request {
    std::string map;
    std::string out;
    std::uint64_t timeMs = 0;           // --time: the tile animations' game time
    bool view = false;                  // --view given: the screen below, parallax applied
    std::int32_t viewX = 0, viewY = 0;  // the view's top-left, in the map's pixels
    std::int32_t viewWidth = 0, viewHeight = 0;
    bool help = false;
};

// The usage line, as --help prints it.
extern const char* const kUsage;

// Reads argv into *request; false with the reason in *error when the arguments are not a
// request (--help alone always is one).
bool parseArguments(int argc, const char* const* argv, Request* request, std::string* error);

}  // namespace mapview
