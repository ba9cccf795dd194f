/// @file
/// Internal to platform/drawing: measuring and rasterising one line of UTF-8 text in a font
/// of platform/drawing/Font.h (nullptr: the default font, bold sans-serif about 16 pixels
/// high, found through fontconfig), without antialiasing. The fonts are SDL2_ttf's, so the
/// rasteriser lives with the rest of what speaks SDL, in platform/sdl/SdlText.cpp.
#pragma once

#include <cstdint>
#include <string>

namespace orvex::platform {
class Font;
}

namespace orvex::platform::text {

// True once the default font has been found and opened (looked up once, then cached).
bool available();
// Width and height in pixels of one line of text. false when no font is available.
bool measure(const Font* font, const std::string& line, std::int32_t* width, std::int32_t* height);
// Renders one line as a coverage mask: one byte per pixel, non-zero where a glyph is, row
// after row. The mask is the font's own and stays valid until the next call here; a line
// with nothing to draw (empty, or of zero width) gives no mask and the line's height.
// false when no font is available.
// Recent lines are kept, measured and rendered, so asking again costs a look-up.
bool render(const Font* font, const std::string& line, const std::uint8_t** mask,
            std::int32_t* width, std::int32_t* height);

}  // namespace orvex::platform::text
