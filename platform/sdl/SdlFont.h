/// @file
/// Internal to platform/sdl: what a font handle of platform/drawing/Font.h holds, and the
/// default font.
#pragma once

#include <SDL_ttf.h>

#include <string>

#include "platform/drawing/Font.h"
#include "platform/sdl/KeptLines.h"

namespace orvex::platform {

class Font {
public:
    // Takes the face, closed when the font is deleted.
    explicit Font(TTF_Font* face);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    TTF_Font* face() const { return face_; }
    // The line as SDL_ttf is given it: UTF-8 with U+FFFD for bytes that were not, and, when
    // the face has U+FFFD, for each character it has no glyph for (else SDL_ttf draws the
    // face's .notdef glyph for it).
    std::string drawable(const std::string& line) const;
    // The lines this font measured and rendered last.
    KeptLines& kept() const { return kept_; }

private:
    TTF_Font* face_;
    bool hasReplacement_;
    mutable KeptLines kept_;
};

// font itself, or the default font (opened at the first call; nullptr, with lastErrorDetail
// set, when it cannot be, and then not tried again).
const Font* fontOrDefault(const Font* font);

}  // namespace orvex::platform
