/*
 * Turns the command line into a Request in one pass from left to right. Options store their values
 * as they are met, while other words collect in a list whose length is checked only at the end, so
 * options may stand before, between or after the two file names. The first bad argument stops the
 * pass with its reason in *error, and fields already set keep their values.
 */
#include "Arguments.h"

#include <charconv>
#include <cstring>
#include <vector>

namespace mapview {

const char* const kUsage = "usage: orvex-mapview [--time MS] [--view X,Y,W,H] MAP OUT.png";

namespace {

// A whole number of that type, every character of text used: "", "+1", "1x" and values
// out of range are refused.
template <typename Number>
bool parseNumber(const std::string& text, Number* out) {
    const char* end = text.data() + text.size();
    // from_chars skips no spaces and takes a minus only for signed types, so -5 passes as a view's
    // X but not as the unsigned time.
    const auto [stop, failure] = std::from_chars(text.data(), end, *out);
    return !text.empty() && failure == std::errc() && stop == end;
}

bool parseView(const std::string& text, Request* request) {
    // Starts with one part, so three commas give four; 1,2,,4 has an empty third part, which
    // parseNumber refuses.
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == ',')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts.size() == 4 && parseNumber(parts[0], &request->viewX) &&
           parseNumber(parts[1], &request->viewY) && parseNumber(parts[2], &request->viewWidth) &&
           parseNumber(parts[3], &request->viewHeight) && request->viewWidth > 0 &&
           request->viewHeight > 0;
}

}  // namespace

bool parseArguments(int argc, const char* const* argv, Request* request, std::string* error) {
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help") {
            request->help = true;
            return true;
        }
        if (argument == "--time" || argument == "--view") {
            if (i + 1 == argc) {
                *error = argument + " needs a value";
                return false;
            }
            // Taken whatever it starts with, so --view -16,0,320,200 works.
            const std::string value = argv[++i];
            if (argument == "--time" && !parseNumber(value, &request->timeMs)) {
                *error = "--time " + value + ": not a number of milliseconds";
                return false;
            }
            if (argument == "--view" && !parseView(value, request)) {
                *error = "--view " + value + ": not X,Y,W,H (whole pixels, W and H above 0)";
                return false;
            }
            // Keeps an earlier --view in force when --time follows it.
            request->view = request->view || argument == "--view";
            continue;
        }
        // A lone dash passes as a file name.
        if (argument.size() > 1 && argument[0] == '-') {
            *error = "unknown option " + argument;
            return false;
        }
        files.push_back(argument);
    }
    if (files.size() != 2) {
        *error = files.size() < 2 ? "a map and a PNG file to write are needed"
                                  : "only one map and one PNG file are taken";
        return false;
    }
    request->map = files[0];
    request->out = files[1];
    return true;
}

}  // namespace mapview
