#include "platform/sdl/FontLookup.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

namespace orvex::platform {

namespace {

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

bool namesFamily(const FoundFont& found, const std::string& family) {
    const std::string wanted = folded(family);
    for (const std::string& own : found.families)
        if (folded(own) == wanted) return true;
    return false;
}

}  // namespace orvex::platform
