#include "platform/sdl/FontLookup.h"

#include <sys/stat.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

namespace orvex::platform {

namespace {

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

const FcChar8* fcText(const std::string& text) {
    return reinterpret_cast<const FcChar8*>(text.c_str());
}

#endif

// The name as fontconfig compares families: without spaces, ASCII letters in lower case.
std::string folded(const std::string& name) {
    std::string out;
    for (const char c : name) {
        if (c == ' ') continue;
        out.push_back(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
    }
    return out;
}

}  // namespace

#ifdef __EMSCRIPTEN__
// A page has no fontconfig: the families are those a game packs at the paths Debian's font
// packages give them (see cmake/OrvexWeb.cmake), found by name and style.
bool lookUpFont(const std::string& family, bool bold, bool italic, FoundFont* found) {
    struct Face {
        const char* family;
        const char* regular;
        const char* bold;
        const char* italic;
        const char* boldItalic;
    };
    static const Face kFaces[] = {
        {"DejaVu Sans", "DejaVuSans", "DejaVuSans-Bold", "DejaVuSans-Oblique",
         "DejaVuSans-BoldOblique"},
        {"DejaVu Serif", "DejaVuSerif", "DejaVuSerif-Bold", "DejaVuSerif-Italic",
         "DejaVuSerif-BoldItalic"},
        {"DejaVu Sans Mono", "DejaVuSansMono", "DejaVuSansMono-Bold", "DejaVuSansMono-Oblique",
         "DejaVuSansMono-BoldOblique"},
    };
    for (const Face& face : kFaces) {
        if (folded(face.family) != folded(family)) continue;
        const char* name =
            bold ? (italic ? face.boldItalic : face.bold) : (italic ? face.italic : face.regular);
        const std::string file = std::string("/usr/share/fonts/truetype/dejavu/") + name + ".ttf";
        struct stat st {};
        if (stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
        found->file = file;
        found->index = 0;
        found->families = {face.family};
        return true;
    }
    return false;
}
#else
bool lookUpFont(const std::string& family, bool bold, bool italic, FoundFont* found) {
    const FontconfigSession session;
    if (!session.ready()) return false;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    // Built field by field, not parsed from "family:bold": a family name may hold the
    // characters that name syntax gives a meaning (':', '-', ',').
    FcPatternAddString(pattern, FC_FAMILY, fcText(family));
    if (bold) FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
    if (italic) FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ITALIC);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    bool answered = false;
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* file = nullptr;
        struct stat st {};
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file &&
            stat(reinterpret_cast<const char*>(file), &st) == 0) {
            found->file = reinterpret_cast<const char*>(file);
            int index = 0;
            found->index =
                FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch ? index : 0;
            found->families.clear();
            FcChar8* name = nullptr;
            for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
                found->families.emplace_back(reinterpret_cast<const char*>(name));
            answered = true;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return answered;
}
#endif

bool namesFamily(const FoundFont& found, const std::string& family) {
    const std::string wanted = folded(family);
    for (const std::string& own : found.families)
        if (folded(own) == wanted) return true;
    return false;
}

}  // namespace orvex::platform
