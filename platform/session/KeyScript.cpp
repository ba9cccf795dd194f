#include "platform/session/KeyScript.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "platform/PrintableText.h"
#include "platform/input/KeyNames.h"

namespace orvex::platform::headless {

namespace {

// A word of the script as it may appear in an error line.
std::string quoted(const std::string& word) { return "'" + printable(word, 40) + "'"; }

struct ScriptLine {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::vector<std::uint8_t> keys;
    bool close = false;
};

bool allDigits(const std::string& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// A decimal number no greater than limit.
bool parseNumber(const std::string& s, std::uint64_t limit, std::uint64_t* out) {
    if (!allDigits(s) || s.size() > 10) return false;
    const std::uint64_t value = std::stoull(s);
    if (value > limit) return false;
    *out = value;
    return true;
}

bool parseFrames(const std::string& token, ScriptLine* line, std::string* what) {
    const auto dash = token.find('-');
    const std::string firstText = token.substr(0, dash);
    const std::string lastText = dash == std::string::npos ? firstText : token.substr(dash + 1);
    std::uint64_t first = 0, last = 0;
    if (!parseNumber(firstText, 0xFFFFFFFFu, &first) ||
        !parseNumber(lastText, 0xFFFFFFFFu, &last)) {
        *what = "bad frame range " + quoted(token) + " (expected <first> or <first>-<last>)";
        return false;
    }
    if (first == 0) {
        *what = "frames count from 1, not 0";
        return false;
    }
    if (last < first) {
        *what = "frame range " + quoted(token) + " ends before it starts";
        return false;
    }
    line->first = std::uint32_t(first);
    line->last = std::uint32_t(last);
    return true;
}

bool parseLine(const std::string& text, ScriptLine* line, std::string* what) {
    std::istringstream words(text);
    std::string token;
    words >> token;
    if (!parseFrames(token, line, what)) return false;
    while (words >> token) {
        std::string upper = token;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return char(std::toupper(c)); });
        if (upper == "CLOSE") {
            if (line->first != line->last) {
                *what = "close takes one frame, not a range";
                return false;
            }
            line->close = true;
            continue;
        }
        std::uint64_t code = 0;
        if (allDigits(token)) {
            if (!parseNumber(token, 255, &code)) {
                *what = "key code " + printable(token, 40) + " is out of range 0-255";
                return false;
            }
        } else {
            const int named = keyCodeForName(token);
            if (named < 0) {
                *what = "unknown key " + quoted(token);
                return false;
            }
            code = std::uint64_t(named);
        }
        line->keys.push_back(std::uint8_t(code));
    }
    if (line->keys.empty() && !line->close) {
        *what = "no keys after the frames";
        return false;
    }
    return true;
}

// Splits the text at LF, CRLF and CR alike.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A UTF-8 byte-order mark, as some editors write, is no part of the first line.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

}  // namespace

void KeyScript::keysAt(std::uint32_t frame, std::uint8_t state[256]) {
    if (frame < lastFrame) {  // back in time: start over
        applied = 0;
        holders.fill(0);
    }
    lastFrame = frame;
    for (; applied < changes.size() && changes[applied].frame <= frame; ++applied)
        holders[changes[applied].key] += std::uint32_t(std::int32_t(changes[applied].delta));
    for (int key = 0; key < 256; ++key) state[key] = holders[std::size_t(key)] ? 0x80 : 0;
}

bool KeyScript::closesAt(std::uint32_t frame) const {
    return std::binary_search(closeFrames.begin(), closeFrames.end(), frame);
}

bool parseKeyScript(const std::string& text, const std::string& source, KeyScript* out,
                    std::string* error) {
    KeyScript script;
    int number = 0;
    for (const std::string& raw : splitLines(text)) {
        ++number;
        const auto start = raw.find_first_not_of(" \t");
        if (start == std::string::npos || raw[start] == '#') continue;
        ScriptLine line;
        std::string what;
        if (!parseLine(raw.substr(start), &line, &what)) {
            if (error) *error = source + " line " + std::to_string(number) + ": " + what;
            return false;
        }
        for (std::uint8_t key : line.keys) {
            script.changes.push_back({line.first, key, +1});
            script.changes.push_back({std::uint64_t(line.last) + 1, key, -1});
        }
        if (line.close) script.closeFrames.push_back(line.first);
    }
    std::stable_sort(
        script.changes.begin(), script.changes.end(),
        [](const KeyScript::Change& a, const KeyScript::Change& b) { return a.frame < b.frame; });
    std::sort(script.closeFrames.begin(), script.closeFrames.end());
    *out = std::move(script);
    return true;
}

bool parseCaptureFrames(const std::string& text, bool* all, std::vector<std::uint32_t>* frames,
                        std::string* error) {
    *all = false;
    frames->clear();
    std::string trimmed = text;
    trimmed.erase(std::remove_if(trimmed.begin(), trimmed.end(),
                                 [](unsigned char c) { return std::isspace(c) != 0; }),
                  trimmed.end());
    std::string lower = trimmed;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (lower == "all") {
        *all = true;
        return true;
    }
    std::istringstream items(trimmed);
    std::string item;
    while (std::getline(items, item, ',')) {
        if (item.empty()) continue;
        std::uint64_t flip = 0;
        if (!parseNumber(item, 0xFFFFFFFFu, &flip) || flip == 0) {
            if (error)
                *error = "ORVEX_CAPTURE_FRAMES: '" + printable(item, 40) +
                         "' is not a flip number (1, 2, ...) or 'all'";
            frames->clear();
            return false;
        }
        frames->push_back(std::uint32_t(flip));
    }
    std::sort(frames->begin(), frames->end());
    return true;
}

}  // namespace orvex::platform::headless
