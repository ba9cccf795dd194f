// The text font of platform/drawing/Text.h: found through a known path or fontconfig, rasterised
// by SDL2_ttf. Solid rendering only: text is painted into pictures that are then blitted with
// a colour key, so glyph edges must be one colour, never blended with whatever lies behind.
#include "platform/DiagnosticsImpl.h"
#include "platform/drawing/Text.h"

#include <SDL_ttf.h>
#include <sys/stat.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace orvex::platform::text {

namespace {

constexpr int kWantedLineHeight = 16;

#ifndef __EMSCRIPTEN__
// fontconfig serves only to find the file: what FcInit set up is released as soon as the
// file is known, so none of it outlives the lookup.
class FontconfigSession {
public:
    FontconfigSession() : ready_(FcInit() != 0) {}
    ~FontconfigSession() {
        if (ready_) FcFini();
    }
    FontconfigSession(const FontconfigSession&) = delete;
    FontconfigSession& operator=(const FontconfigSession&) = delete;
    bool ready() const { return ready_; }

private:
    bool ready_;
};

std::string askFontconfig() {
    std::string path;
    const FontconfigSession session;
    if (!session.ready()) return path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:bold"));
    if (!pattern) return path;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            struct stat st {};
            if (stat(reinterpret_cast<const char*>(file), &st) == 0)
                path = reinterpret_cast<const char*>(file);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return path;
}
#endif

// Where the font packages put the file that fontconfig gives for "DejaVu Sans:bold".
// Found there, start-up reads none of fontconfig's configuration files and caches, which
// took longer than everything else that text needs. A page packs the font at the first
// of these paths (there is no fontconfig on the web).
constexpr const char* kKnownFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",    // Debian, Ubuntu
    "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans-Bold.ttf",  // Fedora
    "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",                // Arch
};

std::string findFontFile() {
    for (const char* known : kKnownFontFiles) {
        struct stat st {};
        if (stat(known, &st) == 0 && S_ISREG(st.st_mode)) return known;
    }
#ifdef __EMSCRIPTEN__
    return {};
#else
    return askFontconfig();
#endif
}

// Opens the file at the point size whose line height comes closest to the wanted one.
// The sizes are tried on one opened font (each open reads and parses the file again),
// and the chosen size is then opened afresh.
TTF_Font* openSized(const std::string& file) {
    TTF_Font* probe = TTF_OpenFont(file.c_str(), 8);
    if (!probe) return nullptr;
    int bestSize = 0, bestError = 1 << 30;
    for (int size = 8; size <= 24; ++size) {
        if (TTF_SetFontSize(probe, size) != 0) {
            TTF_CloseFont(probe);
            return nullptr;
        }
        const int error = std::abs(TTF_FontHeight(probe) - kWantedLineHeight);
        if (error < bestError) {
            bestError = error;
            bestSize = size;
        }
    }
    TTF_CloseFont(probe);
    return bestSize ? TTF_OpenFont(file.c_str(), bestSize) : nullptr;
}

TTF_Font* font() {
    // Looked up once; a failed lookup is not retried every frame.
    static TTF_Font* const cached = []() -> TTF_Font* {
        if (!TTF_WasInit() && TTF_Init() != 0) {
            setErrorDetail(std::string("text: SDL_ttf could not start: ") + TTF_GetError());
            return nullptr;
        }
        const std::string file = findFontFile();
        if (file.empty()) {
            setErrorDetail(
                "no bold sans-serif font found through fontconfig (install fonts-dejavu-core)");
            return nullptr;
        }
        TTF_Font* f = openSized(file);
        if (!f) setErrorDetail("text: cannot open font " + file + ": " + TTF_GetError());
        return f;
    }();
    return cached;
}

// A line is usually measured and painted several times in a row (a box measured, then its
// shadow and the line itself, each measured and rendered again), and a readout that changes
// every frame comes back to its earlier lines. The last few lines are kept with their size
// and, once rendered, their mask: the one font never changes size, and colour is applied
// by the caller, so a line's answers depend on its characters alone.
struct KeptLine {
    std::string text;
    bool measured = false;  // width, height hold TTF_SizeText's answer
    std::int32_t width = 0, height = 0;
    bool rendered = false;  // mask, maskWidth, maskHeight hold the rendered line
    std::vector<std::uint8_t> mask;
    std::int32_t maskWidth = 0, maskHeight = 0;
};

class KeptLines {
public:
    // The kept entry for line, or a fresh one taking the place of the oldest.
    KeptLine& entry(const std::string& line) {
        for (KeptLine& kept : lines_)
            if ((kept.measured || kept.rendered) && kept.text == line) return kept;
        KeptLine& fresh = lines_[next_];
        next_ = (next_ + 1) % lines_.size();
        fresh.text = line;
        fresh.measured = fresh.rendered = false;
        return fresh;
    }

private:
    std::array<KeptLine, 16> lines_;
    std::size_t next_ = 0;
};

KeptLines& keptLines() {
    static KeptLines kept;
    return kept;
}

// Rasterises line through SDL_ttf into kept's mask: one byte per pixel, 1 where ink is.
bool rasterise(TTF_Font* f, const std::string& line, KeptLine* kept) {
    SDL_Surface* glyphs = TTF_RenderText_Solid(f, line.c_str(), SDL_Color{255, 255, 255, 255});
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

}  // namespace

bool available() { return font() != nullptr; }

bool measure(const std::string& line, std::int32_t* width, std::int32_t* height) {
    TTF_Font* f = font();
    if (!f) return false;
    if (line.empty()) {
        *width = 0;
        *height = TTF_FontHeight(f);
        return true;
    }
    KeptLine& kept = keptLines().entry(line);
    if (!kept.measured) {
        int w = 0, h = 0;
        if (TTF_SizeText(f, line.c_str(), &w, &h) != 0) return false;
        kept.width = w;
        kept.height = TTF_FontHeight(f);
        kept.measured = true;
    }
    *width = kept.width;
    *height = kept.height;
    return true;
}

bool render(const std::string& line, const std::uint8_t** mask, std::int32_t* width,
            std::int32_t* height) {
    TTF_Font* f = font();
    if (!f) return false;
    if (line.empty()) {
        *mask = nullptr;
        *width = 0;
        *height = TTF_FontHeight(f);
        return true;
    }
    KeptLine& kept = keptLines().entry(line);
    if (!kept.rendered) {
        if (!rasterise(f, line, &kept)) return false;
        kept.rendered = true;
    }
    *mask = kept.mask.data();
    *width = kept.maskWidth;
    *height = kept.maskHeight;
    return true;
}

}  // namespace orvex::platform::text
