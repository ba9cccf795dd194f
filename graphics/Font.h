/// @file
/// Fonts for text: a TrueType or OpenType file found like any asset, or an installed family,
/// at a line height in pixels, bold and/or italic; measured before anything is drawn.
#pragma once
#pragma GCC visibility push(default)

#include <cstdint>

#include "platform/platform.h"

namespace orvex {

/// @addtogroup text
/// @{

/// Bold and italic, alone or together. A family's real bold or italic face is used when it
/// has one; otherwise the style is drawn synthetically (thickened or slanted strokes).
enum class FontStyle : std::uint32_t {
    Regular = 0,                                               ///< upright, normal weight
    Bold = platform::kFontBold,                                ///< bold
    Italic = platform::kFontItalic,                            ///< italic
    BoldItalic = platform::kFontBold | platform::kFontItalic,  ///< bold and italic
};

/// Names a TrueType or OpenType file, found like a picture: an absolute name as it stands,
/// a relative one in the working folder, then beside the program.
struct FontFile {
    const char* name;  ///< the file's name
};

/// Names a font family as fontconfig knows it ("DejaVu Serif"; `fc-list : family` lists them).
struct FontFamily {
    const char* name;  ///< the family's name
};

/// The size of a line of text, in pixels.
struct TextSize {
    std::int32_t width = 0;   ///< how far the line reaches to the right
    std::int32_t height = 0;  ///< the font's line height, whatever the characters
};

/// A font for text images and Picture::drawText: one face at one size and style.
///
/// The size is the line height in pixels, kFontMinPixels to kFontMaxPixels (1 to 512): the
/// face is opened at the size whose line comes closest to it. Text is UTF-8; bytes that are
/// not UTF-8 show as U+FFFD, and a character the font has no glyph for shows as the font's
/// U+FFFD when it has one, else as its .notdef glyph (see platform/drawing/Font.h). Glyphs are
/// drawn without antialiasing, in one colour, so text pictures stay colour-keyed.
///
/// A font that cannot be opened (a missing, unreadable or non-font file, an unknown family,
/// a size out of range) writes one line naming the file or family and the reason on standard
/// error, then throws Exception "Unable to load font".
///
/// Not copied; an image or call given a font only borrows it, so the font must outlive them.
class Font {
public:
    /// Opens a font file. Bold and italic are drawn synthetically unless the file's face
    /// already is bold or italic.
    Font(FontFile file, std::int32_t pixels, FontStyle style = FontStyle::Regular);
    /// Opens a family's face through fontconfig. fontconfig answers any name with some font:
    /// the family counts as unknown when the font it finds does not give the asked name as
    /// its own family (ignoring case and spaces), so generic names such as "serif" are
    /// refused too.
    Font(FontFamily family, std::int32_t pixels, FontStyle style = FontStyle::Regular);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The font text is drawn in when none is given: bold sans-serif (DejaVu Sans Bold),
    /// with a line 16 pixels high. Its measures throw when no such font is installed.
    static const Font& standard();

    /// Width and height of one line of text (UTF-8) in this font: what drawing it covers.
    /// Throws Exception "Unable to work out size of text." when it cannot be measured.
    TextSize measure(const char* text) const;
    /// The height of every line, in pixels.
    std::int32_t lineHeight() const;
    /// From the top of a line down to its baseline, in pixels.
    std::int32_t ascent() const;
    /// From the baseline down to the bottom of a line, in pixels.
    std::int32_t descent() const;

    /// The platform's handle, to select into a device context (nullptr: the default font).
    const platform::Font* handle() const { return handle_; }
    /// Different for every font opened during the run (0 for the standard font), so that a
    /// font opened where a deleted one lived is never taken for it.
    std::uint64_t serial() const { return serial_; }

private:
    Font() = default;
    platform::TextMetrics metrics() const;

    platform::Font* handle_ = nullptr;
    std::uint64_t serial_ = 0;
};

/// @}

}  // namespace orvex
#pragma GCC visibility pop
