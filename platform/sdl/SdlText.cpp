// The text of platform/drawing/Text.h, in the fonts of platform/sdl/SdlFont.h, rasterised
// by SDL2_ttf. Solid rendering only: text is painted into pictures that are then blitted
// with a colour key, so glyph edges must be one colour, never blended with whatever lies
// behind.
#include "platform/drawing/Text.h"

#include <SDL_ttf.h>

#include <string>

#include "platform/DiagnosticsImpl.h"
#include "platform/sdl/SdlFont.h"

namespace orvex::platform::text {

namespace {

// Rasterises line through SDL_ttf into kept's mask: one byte per pixel, 1 where ink is.
bool rasterise(const Font& f, const std::string& line, KeptLine* kept) {
    SDL_Surface* glyphs =
        TTF_RenderUTF8_Solid(f.face(), f.drawable(line).c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs) {
        setErrorDetail(std::string("text: rendering failed: ") + TTF_GetError());
        return false;
    }
    // Solid rendering gives an 8-bit surface: index 0 is the background, others are ink.
    SDL_Surface* indexed = glyphs;
    if (indexed->format->BytesPerPixel != 1 || SDL_LockSurface(indexed) != 0) {
        setErrorDetail("text: unexpected glyph surface");
        SDL_FreeSurface(glyphs);
        return false;
    }
    kept->maskWidth = indexed->w;
    kept->maskHeight = indexed->h;
    kept->mask.resize(std::size_t(indexed->w) * std::size_t(indexed->h));
    const auto* base = static_cast<const std::uint8_t*>(indexed->pixels);
    std::uint8_t* out = kept->mask.data();
    for (int y = 0; y < indexed->h; ++y) {
        const std::uint8_t* row = base + std::size_t(y) * std::size_t(indexed->pitch);
        for (int x = 0; x < indexed->w; ++x) *out++ = row[x] != 0;
    }
    SDL_UnlockSurface(indexed);
    SDL_FreeSurface(glyphs);
    return true;
}

// The kept entry of a non-empty line, measured.
KeptLine* measured(const Font& f, const std::string& line) {
    KeptLine& kept = f.kept().entry(line);
    if (!kept.measured) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f.face(), f.drawable(line).c_str(), &w, &h) != 0) return nullptr;
        kept.width = w;
        kept.height = TTF_FontHeight(f.face());
        kept.measured = true;
    }
    return &kept;
}

}  // namespace

bool available() { return fontOrDefault(nullptr) != nullptr; }

bool measure(const Font* font, const std::string& line, std::int32_t* width, std::int32_t* height) {
    const Font* f = fontOrDefault(font);
    if (!f) return false;
    if (line.empty()) {
        *width = 0;
        *height = TTF_FontHeight(f->face());
        return true;
    }
    const KeptLine* kept = measured(*f, line);
    if (!kept) return false;
    *width = kept->width;
    *height = kept->height;
    return true;
}

bool render(const Font* font, const std::string& line, const std::uint8_t** mask,
            std::int32_t* width, std::int32_t* height) {
    const Font* f = fontOrDefault(font);
    if (!f) return false;
    *mask = nullptr;
    *width = 0;
    *height = TTF_FontHeight(f->face());
    if (line.empty()) return true;
    KeptLine* kept = measured(*f, line);
    if (!kept) return false;
    // SDL_ttf makes no surface for a line of zero width (only zero-width characters, or a
    // size too small for any ink): there is nothing to draw.
    if (kept->width == 0) return true;
    if (!kept->rendered) {
        if (!rasterise(*f, line, kept)) return false;
        kept->rendered = true;
    }
    *mask = kept->mask.data();
    *width = kept->maskWidth;
    *height = kept->maskHeight;
    return true;
}

}  // namespace orvex::platform::text

namespace orvex::platform {

bool getTextExtent(const Font* font, const char* text, std::int32_t* width, std::int32_t* height) {
    if (!text || !width || !height) return false;
    return text::measure(font, text, width, height);
}

}  // namespace orvex::platform
