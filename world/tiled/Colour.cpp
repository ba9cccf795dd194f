/*
 * Parses a hex colour into a local array and copies it out only once every digit has proved valid.
 */
#include "world/tiled/Colour.h"

namespace orvex::tiled {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool parseColour(const std::string& text, Colour* colour) {
    const std::size_t start = !text.empty() && text[0] == '#' ? 1 : 0;
    const std::size_t digits = text.size() - start;
    if (digits != 6 && digits != 8) return false;
    std::uint8_t channels[4] = {255, 0, 0, 0};  // alpha first, as Tiled writes it
    // Six digits start at red and keep the preset alpha of 255; "#80FF0000" starts at alpha and
    // gives alpha 128, red 255.
    std::uint8_t* next = digits == 8 ? channels : channels + 1;
    // The digit count is even here, so text[i + 1] stays inside the string.
    for (std::size_t i = start; i < text.size(); i += 2) {
        const int high = hexDigit(text[i]), low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0) return false;
        *next++ = std::uint8_t(high * 16 + low);
    }
    colour->alpha = channels[0];
    colour->red = channels[1];
    colour->green = channels[2];
    colour->blue = channels[3];
    return true;
}

}  // namespace orvex::tiled
