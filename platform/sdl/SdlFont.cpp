// The fonts of platform/drawing/Font.h: files and fontconfig families opened by SDL2_ttf at
// a line height, and the default font.
#include "platform/sdl/SdlFont.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/DiagnosticsImpl.h"
#include "platform/PrintableText.h"
#include "platform/drawing/Utf8.h"
#include "platform/sdl/FontLookup.h"
#include "platform/system/Files.h"

namespace orvex::platform {

namespace {

bool startTtf() {
    if (TTF_WasInit() || TTF_Init() == 0) return true;
    setErrorDetail(std::string("text: SDL_ttf could not start: ") + TTF_GetError());
    return false;
}

// ---- The default font: bold sans-serif, its line as near 16 pixels as its sizes allow.

constexpr int kDefaultLineHeight = 16;

// Where the font packages put the file that fontconfig gives for "DejaVu Sans:bold".
// Found there, start-up reads none of fontconfig's configuration files and caches, which
// took longer than everything else that text needs.
constexpr const char* kKnownFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",    // Debian, Ubuntu
    "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans-Bold.ttf",  // Fedora
    "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",                // Arch
};

// Any answer fontconfig gives is taken here: a bold sans-serif of another family still
// draws the engine's text.
std::string findDefaultFontFile() {
    for (const char* known : kKnownFontFiles) {
        struct stat st {};
        if (stat(known, &st) == 0 && S_ISREG(st.st_mode)) return known;
    }
    FoundFont found;
    return lookUpFont("DejaVu Sans", true, false, &found) ? found.file : std::string();
}

// Opens the file at the point size whose line height comes closest to the default's.
// The sizes are tried on one opened font (each open reads and parses the file again),
// and the chosen size is then opened afresh.
TTF_Font* openDefaultSized(const std::string& file) {
    TTF_Font* probe = TTF_OpenFont(file.c_str(), 8);
    if (!probe) return nullptr;
    int bestSize = 0, bestError = 1 << 30;
    for (int size = 8; size <= 24; ++size) {
        if (TTF_SetFontSize(probe, size) != 0) {
            TTF_CloseFont(probe);
            return nullptr;
        }
        const int error = std::abs(TTF_FontHeight(probe) - kDefaultLineHeight);
        if (error < bestError) {
            bestError = error;
            bestSize = size;
        }
    }
    TTF_CloseFont(probe);
    return bestSize ? TTF_OpenFont(file.c_str(), bestSize) : nullptr;
}

const Font* defaultFont() {
    // Looked up once; a failed lookup is not retried every frame. Never closed: text may be
    // drawn until the very end of the run.
    static const Font* const cached = []() -> const Font* {
        if (!startTtf()) return nullptr;
        const std::string file = findDefaultFontFile();
        if (file.empty()) {
            setErrorDetail(
                "no bold sans-serif font found through fontconfig (install fonts-dejavu-core)");
            return nullptr;
        }
        TTF_Font* face = openDefaultSized(file);
        if (!face) {
            setErrorDetail("text: cannot open font " + file + ": " + TTF_GetError());
            return nullptr;
        }
        return new Font(face);
    }();
    return cached;
}

// ---- Fonts a game opens.

bool sizeInRange(const std::string& name, std::int32_t pixels) {
    if (pixels >= kFontMinPixels && pixels <= kFontMaxPixels) return true;
    setErrorDetail(name + ": font size " + std::to_string(pixels) + " is out of range (" +
                   std::to_string(kFontMinPixels) + " to " + std::to_string(kFontMaxPixels) +
                   " pixels)");
    return false;
}

// Sets face to the size whose line height comes closest to pixels (of two as close, the
// smaller). The line grows with the size, so the first size whose line is at least that
// high is found by halving, and the one below it is the other candidate.
bool fitLineHeight(TTF_Font* face, std::int32_t pixels) {
    auto heightAt = [face](int size) {
        return TTF_SetFontSize(face, size) == 0 ? TTF_FontHeight(face) : -1;
    };
    int low = 1, high = 8 * kFontMaxPixels;
    while (low < high) {
        const int middle = low + (high - low) / 2;
        const int height = heightAt(middle);
        if (height < 0) return false;
        if (height >= pixels)
            high = middle;
        else
            low = middle + 1;
    }
    int size = low;
    if (size > 1) {
        const int above = heightAt(size), below = heightAt(size - 1);
        if (above < 0 || below < 0) return false;
        if (pixels - below <= above - pixels) --size;
    }
    return TTF_SetFontSize(face, size) == 0;
}

// Opens face index of the file at path for a line pixels high in style; name is what the
// reasons call it (the file, or the family and its file).
Font* openFont(const std::string& path, int index, const std::string& name, std::int32_t pixels,
               std::uint32_t style) {
    if (!sizeInRange(name, pixels) || !startTtf()) return nullptr;
    // Opened here, not by SDL_ttf from the name: a FIFO, a folder or a device is refused
    // with its reason instead of blocking or failing without one.
    std::string why;
    std::FILE* file = openRegularFile(path, &why);
    if (!file) {
        setErrorDetail(name + ": " + why);
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromFP(file, SDL_TRUE);
    if (!stream) {
        std::fclose(file);
        setErrorDetail(name + ": cannot be read: " + SDL_GetError());
        return nullptr;
    }
    // The stream is closed with the face, or at once when no face can be made of it.
    TTF_Font* face = TTF_OpenFontIndexRW(stream, 1, kDefaultLineHeight, index);
    if (!face) {
        setErrorDetail(name + ": not a TrueType or OpenType font");
        return nullptr;
    }
    if (!fitLineHeight(face, pixels)) {
        setErrorDetail(name + ": cannot be sized: " + TTF_GetError());
        TTF_CloseFont(face);
        return nullptr;
    }
    // SDL_ttf draws a style synthetically only where the face does not have it already.
    TTF_SetFontStyle(face, ((style & kFontBold) ? TTF_STYLE_BOLD : 0) |
                               ((style & kFontItalic) ? TTF_STYLE_ITALIC : 0));
    Font* font = new (std::nothrow) Font(face);
    if (!font) {
        TTF_CloseFont(face);
        setErrorDetail(name + ": out of memory");
    }
    return font;
}

}  // namespace

Font::Font(TTF_Font* face)
    : face_(face), hasReplacement_(TTF_GlyphIsProvided32(face, kReplacementCharacter) != 0) {}

Font::~Font() { TTF_CloseFont(face_); }

std::string Font::drawable(const std::string& line) const {
    std::u32string codePoints = decodeUtf8(line);
    if (hasReplacement_)
        for (char32_t& c : codePoints)
            if (!TTF_GlyphIsProvided32(face_, c)) c = kReplacementCharacter;
    return encodeUtf8(codePoints);
}

const Font* fontOrDefault(const Font* font) { return font ? font : defaultFont(); }

Font* createFontFromFile(const char* path, std::int32_t pixels, std::uint32_t style) {
    if (!path || !*path) {
        setErrorDetail("no font file named");
        return nullptr;
    }
    return openFont(path, 0, printable(path), pixels, style);
}

Font* createFontFromFamily(const char* family, std::int32_t pixels, std::uint32_t style) {
    if (!family || !*family) {
        setErrorDetail("no font family named");
        return nullptr;
    }
    const std::string name = printable(family);
    if (!sizeInRange(name, pixels)) return nullptr;
    FoundFont found;
    if (!lookUpFont(family, (style & kFontBold) != 0, (style & kFontItalic) != 0, &found)) {
#ifdef __EMSCRIPTEN__
        // No fontconfig: only the files packed with the program are there to find.
        setErrorDetail(name +
                       ": no font file for it is packed with the program (the web build packs "
                       "the families named in orvex_add_game's FONTS)");
#else
        setErrorDetail(name + ": fontconfig names no font file for it");
#endif
        return nullptr;
    }
    if (!namesFamily(found, family)) {
        setErrorDetail(name + ": no such font family (fontconfig offers " +
                       printable(found.families.empty() ? found.file : found.families.front()) +
                       " instead)");
        return nullptr;
    }
    return openFont(found.file, found.index, name + " (" + printable(found.file) + ")", pixels,
                    style);
}

bool deleteFont(Font* font) {
    if (!font) return false;
    delete font;
    return true;
}

bool getTextMetrics(const Font* font, TextMetrics* out) {
    const Font* f = fontOrDefault(font);
    if (!f || !out) return false;
    out->height = TTF_FontHeight(f->face());
    out->ascent = TTF_FontAscent(f->face());
    out->descent = -TTF_FontDescent(f->face());
    return true;
}

}  // namespace orvex::platform
