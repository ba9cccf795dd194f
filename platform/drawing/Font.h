/// @file
/// Fonts for the text of device contexts: a TrueType or OpenType file, or a family that
/// fontconfig knows, opened at a line height in pixels, bold and/or italic, and measured
/// without drawing. A font is handed out as an opaque handle; a device context draws in the
/// one selected into it (DeviceContext::selectFont), else in the default font (bold
/// sans-serif, DejaVu Sans Bold, with a line 16 pixels high).
///
/// Text is UTF-8. Bytes that are not UTF-8 are read as U+FFFD, one for each maximal
/// ill-formed subsequence. A character the font has no glyph for is drawn as the font's own
/// U+FFFD when it has one (the DejaVu fonts do), else as its .notdef glyph (glyph 0, most
/// often an empty box). No other font is asked for the missing glyph.
///
/// Glyphs are rasterised without antialiasing: text is painted into pictures that are
/// blitted with a colour key, so an edge pixel is ink or background, never a blend.
/// The rasteriser is SDL2_ttf's (platform/sdl/SdlFont.cpp, platform/sdl/SdlText.cpp).
#pragma once
#pragma GCC visibility push(default)

#include <cstdint>

namespace orvex::platform {

/// @addtogroup platform_drawing
/// @{

class Font;  ///< one face opened at one size and style; made and deleted by the calls below

constexpr std::uint32_t kFontBold = 0x1;    ///< createFont style: bold
constexpr std::uint32_t kFontItalic = 0x2;  ///< createFont style: italic

constexpr std::int32_t kFontMinPixels = 1;    ///< the smallest line height a font is opened at
constexpr std::int32_t kFontMaxPixels = 512;  ///< the largest line height a font is opened at

/// Opens a TrueType or OpenType file (the first face of a collection) so that its line
/// height (TextMetrics::height) comes as close to pixels as the font's sizes allow (of two
/// as close, the smaller). Bold and italic are drawn by the rasteriser's synthetic styles,
/// unless the face is already bold or italic. nullptr on failure, with lastErrorDetail()
/// one line naming the file: not found or no regular file, unreadable, not a font, or pixels
/// outside kFontMinPixels..kFontMaxPixels. The caller gives it back with deleteFont.
Font* createFontFromFile(const char* path, std::int32_t pixels, std::uint32_t style);

/// Opens the face of a fontconfig family ("DejaVu Serif") as createFontFromFile opens a file.
/// fontconfig picks the family's real bold or italic face when it has one; a style the face
/// picked lacks is drawn synthetically. fontconfig answers every name with some font, so a
/// family counts as known only when the font it picks names the asked family among its own
/// family names (compared ignoring case and spaces): generic names such as "serif" or
/// "monospace" are refused too; `fc-list : family` lists the families there are. nullptr on
/// failure, with lastErrorDetail() one line naming the family.
Font* createFontFromFamily(const char* family, std::int32_t pixels, std::uint32_t style);

/// Closes a font from createFontFromFile or createFontFromFamily; false when null. No device
/// context may hold it selected any more.
bool deleteFont(Font* font);

/// The vertical measures of a font, in pixels.
struct TextMetrics {
    /// The line height: the height of measured text, about ascent plus descent.
    std::int32_t height = 0;
    std::int32_t ascent = 0;   ///< from the top of the line down to the baseline
    std::int32_t descent = 0;  ///< from the baseline down to the bottom of the line
};

/// The measures of font (nullptr: the default font); false when no font can be opened.
bool getTextMetrics(const Font* font, TextMetrics* out);

/// The width and height in pixels of one line of UTF-8 text in font (nullptr: the default
/// font): what drawing it covers. The height is the line height, whatever the characters.
/// false when the font cannot be opened or the text cannot be measured.
bool getTextExtent(const Font* font, const char* text, std::int32_t* width, std::int32_t* height);

/// @}

}  // namespace orvex::platform
#pragma GCC visibility pop
