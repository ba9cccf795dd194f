/// @file
/// Internal to platform/drawing: the one text font (bold sans-serif, about 16 pixels high), found
/// through fontconfig and rendered without antialiasing. The font is SDL2_ttf's, so the
/// rasteriser lives with the rest of what speaks SDL, in platform/sdl/SdlText.cpp.
#pragma once

#include <cstdint>
#include <string>

namespace orvex::platform::text {

// True once a font has been found and opened (looked up once, then cached).
bool available();
// Width and height in pixels of one line of text. false when no font is available.
bool measure(const std::string& line, std::int32_t* width, std::int32_t* height);
// Renders one line as a coverage mask: one byte per pixel, non-zero where a glyph is, row
// after row. The mask is the text layer's own and stays valid until the next call here;
// an empty line gives no mask and the line's height. false when no font is available.
// Recent lines are kept, measured and rendered, so asking again costs a look-up.
bool render(const std::string& line, const std::uint8_t** mask, std::int32_t* width,
            std::int32_t* height);

}  // namespace orvex::platform::text
