/*
 * Builds the single line of a refusal and throws it.
 */
#include "world/tiled/ReadFailure.h"

namespace orvex::tiled {

void fail(const Where& where, const std::string& reason) {
    std::string line = where.file + ": ";
    if (!where.place.empty()) line += where.place + ": ";
    throw ReadFailure{line + reason};
}

std::string quoted(const std::string& text) {
    constexpr std::size_t kLongest = 60;
    std::string shown = "\"";
    for (std::size_t i = 0; i < text.size() && i < kLongest; ++i) {
        // Without the unsigned cast, bytes of 0x80 and above would be negative where char is
        // signed and turn into '?'.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        shown += c < 0x20 || c == 0x7F ? '?' : char(c);
    }
    if (text.size() > kLongest) shown += "...";
    return shown + "\"";
}

}  // namespace orvex::tiled
