#include "ParamText.h"

#include <strings.h>

#include <vector>

namespace npmod32 {

namespace {

std::vector<std::string> splitFields(const char* text) {
    std::vector<std::string> fields(1);
    for (const char* p = text; *p; ++p) {
        if (*p == '|')
            fields.emplace_back();
        else
            fields.back() += *p;
    }
    return fields;
}

bool sameName(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// Returns false (and leaves *out) for a value that is no truth value at all.
bool readTruth(const std::string& value, bool* out) {
    for (const char* yes : {"true", "yes", "1", "on"})
        if (sameName(value, yes)) return *out = true;
    for (const char* no : {"false", "no", "0", "off"})
        if (sameName(value, no)) {
            *out = false;
            return true;
        }
    return false;
}

}  // namespace

PlayerOptions parseParamText(const char* text) {
    PlayerOptions options;
    if (!text) return options;
    const std::vector<std::string> fields = splitFields(text);
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
        const std::string& name = fields[i];
        const std::string& value = fields[i + 1];
        if (sameName(name, "loop")) readTruth(value, &options.loop);
        // "hidden" and "controls" are accepted: this player never shows anything.
    }
    return options;
}

}  // namespace npmod32
