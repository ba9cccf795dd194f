/*
 * Escapes text byte by byte in one pass, so the limit counts input bytes while the output may be
 * longer.
 */
#include "platform/PrintableText.h"

namespace orvex::platform {

std::string printable(const std::string& text, std::size_t limit) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    const std::size_t shown = text.size() > limit ? limit : text.size();
    out.reserve(shown + 32);
    for (std::size_t i = 0; i < shown; ++i) {
        // Unsigned, since a negative char would index outside kHex below: 0xE9 gives digits 14 and
        // 9, written \xE9.
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\\') {
            out += "\\\\";
        } else if (byte >= 0x20 && byte < 0x7F) {
            out += char(byte);
        } else {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    if (shown < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

}  // namespace orvex::platform
