#include "platform/session/KeyScript.h"

#include <algorithm>
#include <cctype>
#include <iterator>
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
    std::vector<std::uint16_t> held;  // key codes, then 256 + button
    bool close = false;
    bool pointer = false;
    bool pointerOff = false;
    int points = 0;
    std::int64_t x[2] = {}, y[2] = {};
    bool wheel = false, wheelX = false;
    std::int32_t steps = 0, stepsX = 0;
};

std::string upperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

// Far beyond any picture, and small enough that a pointer moving between two such
// points is worked out without overflow.
constexpr std::uint64_t kMaxPointerPixels = 100000;
constexpr std::uint64_t kMaxWheelSteps = 1000;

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

// A whole number, with a sign if negative, no further from 0 than limit.
bool parseSigned(const std::string& s, std::uint64_t limit, std::int64_t* out) {
    const bool negative = !s.empty() && s[0] == '-';
    std::uint64_t magnitude = 0;
    if (!parseNumber(negative ? s.substr(1) : s, limit, &magnitude)) return false;
    *out = negative ? -std::int64_t(magnitude) : std::int64_t(magnitude);
    return true;
}

// "X,Y" in whole pixels.
bool parsePoint(const std::string& s, std::int64_t* x, std::int64_t* y) {
    const auto comma = s.find(',');
    return comma != std::string::npos && parseSigned(s.substr(0, comma), kMaxPointerPixels, x) &&
           parseSigned(s.substr(comma + 1), kMaxPointerPixels, y);
}

bool looksLikePoint(const std::string& s) {
    return s.find(',') != std::string::npos &&
           s.find_first_not_of("-0123456789,") == std::string::npos;
}

// The words after "pointer": off, X,Y, X,Y off, or X,Y X,Y over a range of frames.
bool parsePointer(std::istringstream& words, ScriptLine* line, std::string* what) {
    if (line->pointer) {
        *what = "one pointer word to a line";
        return false;
    }
    line->pointer = true;
    std::string token;
    while (line->points < 2 && words >> std::ws && words.peek() != EOF) {
        const std::streampos at = words.tellg();
        words >> token;
        if (upperCase(token) == "OFF") {
            line->pointerOff = true;
            break;
        }
        if (!looksLikePoint(token)) {
            words.seekg(at);  // the next word of the line
            break;
        }
        if (!parsePoint(token, &line->x[line->points], &line->y[line->points])) {
            *what = "bad pointer point " + quoted(token) + " (expected X,Y in whole pixels, " +
                    "at most " + std::to_string(kMaxPointerPixels) + " from 0)";
            return false;
        }
        ++line->points;
    }
    if (line->points == 0 && !line->pointerOff) {
        *what = "pointer needs a point X,Y or off";
        return false;
    }
    if (line->points == 2 && line->first == line->last) {
        *what = "a pointer moving between two points needs a range of frames";
        return false;
    }
    return true;
}

bool parseWheel(std::istringstream& words, bool sideways, ScriptLine* line, std::string* what) {
    const char* name = sideways ? "hwheel" : "wheel";
    bool& seen = sideways ? line->wheelX : line->wheel;
    if (seen) {
        *what = std::string("one ") + name + " word to a line";
        return false;
    }
    seen = true;
    std::string token;
    std::int64_t steps = 0;
    if (!(words >> token) || !parseSigned(token, kMaxWheelSteps, &steps)) {
        *what = std::string(name) + " needs its steps, a whole number from -" +
                std::to_string(kMaxWheelSteps) + " to " + std::to_string(kMaxWheelSteps);
        return false;
    }
    (sideways ? line->stepsX : line->steps) = std::int32_t(steps);
    return true;
}

bool parseLine(const std::string& text, ScriptLine* line, std::string* what) {
    std::istringstream words(text);
    std::string token;
    words >> token;
    if (!parseFrames(token, line, what)) return false;
    while (words >> token) {
        const std::string upper = upperCase(token);
        if (upper == "POINTER") {
            if (!parsePointer(words, line, what)) return false;
            continue;
        }
        if (upper == "WHEEL" || upper == "HWHEEL") {
            if (!parseWheel(words, upper == "HWHEEL", line, what)) return false;
            continue;
        }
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
        } else if (const int button = mouseButtonForName(token); button >= 0) {
            code = 256 + std::uint64_t(button);
        } else {
            const int named = keyCodeForName(token);
            if (named < 0) {
                *what = "unknown key " + quoted(token);
                return false;
            }
            code = std::uint64_t(named);
        }
        line->held.push_back(std::uint16_t(code));
    }
    if (line->held.empty() && !line->close && !line->pointer && !line->wheel && !line->wheelX) {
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

int mouseButtonForName(const std::string& name) {
    const std::string upper = upperCase(name);
    for (std::size_t b = 0; b < std::size(kMouseButtonNames); ++b)
        if (upper == kMouseButtonNames[b]) return int(b);
    return -1;
}

void KeyScript::applyChangesTo(std::uint32_t frame) {
    if (frame < lastFrame) {  // back in time: start over
        applied = 0;
        holders.fill(0);
    }
    lastFrame = frame;
    for (; applied < changes.size() && changes[applied].frame <= frame; ++applied)
        holders[changes[applied].slot] += std::uint32_t(std::int32_t(changes[applied].delta));
}

void KeyScript::keysAt(std::uint32_t frame, std::uint8_t state[256]) {
    applyChangesTo(frame);
    for (int key = 0; key < 256; ++key) state[key] = holders[std::size_t(key)] ? 0x80 : 0;
}

// A moving pointer is at the point of the straight line for the frame, rounded toward the
// start, and stays at its end after the last frame.
void KeyScript::placeAt(const PointerLine& line, std::uint32_t frame, ScriptedMouse* mouse) const {
    mouse->off = line.off;
    if (frame >= line.last || line.first == line.last) {
        mouse->x = line.toX;
        mouse->y = line.toY;
        return;
    }
    const std::int64_t done = std::int64_t(frame) - line.first,
                       whole = std::int64_t(line.last) - line.first;
    mouse->x = line.fromX + (line.toX - line.fromX) * done / whole;
    mouse->y = line.fromY + (line.toY - line.fromY) * done / whole;
}

void KeyScript::resolvePointerLines() {
    std::stable_sort(pointerLines.begin(), pointerLines.end(),
                     [](const PointerLine& a, const PointerLine& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < pointerLines.size(); ++i) {
        PointerLine& line = pointerLines[i];
        if (!line.wherePlaced) continue;
        // The place of the frame before: that of the last line to start before this one
        // (resolved already, when it is one of these too).
        std::size_t before = i;
        while (before > 0 && pointerLines[before - 1].first == line.first) --before;
        ScriptedMouse place;
        if (before > 0) placeAt(pointerLines[before - 1], line.first - 1, &place);
        line.fromX = line.toX = place.x;
        line.fromY = line.toY = place.y;
    }
}

ScriptedMouse KeyScript::mouseAt(std::uint32_t frame) {
    applyChangesTo(frame);
    ScriptedMouse mouse;
    for (int b = 0; b < 5; ++b)
        if (holders[256 + std::size_t(b)]) mouse.buttons |= std::uint8_t(1u << b);
    const auto ruling =
        std::upper_bound(pointerLines.begin(), pointerLines.end(), frame,
                         [](std::uint32_t f, const PointerLine& line) { return f < line.first; });
    if (ruling != pointerLines.begin()) placeAt(*std::prev(ruling), frame, &mouse);
    const auto turns =
        std::equal_range(wheelTurns.begin(), wheelTurns.end(), WheelTurn{frame, 0, 0},
                         [](const WheelTurn& a, const WheelTurn& b) { return a.frame < b.frame; });
    for (auto turn = turns.first; turn != turns.second; ++turn) {
        mouse.wheel += turn->steps;
        mouse.wheelX += turn->stepsX;
    }
    return mouse;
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
        for (std::uint16_t slot : line.held) {
            script.changes.push_back({line.first, slot, +1});
            script.changes.push_back({std::uint64_t(line.last) + 1, slot, -1});
        }
        if (line.close) script.closeFrames.push_back(line.first);
        if (line.pointer) {
            const int to = line.points == 2 ? 1 : 0;
            script.pointerLines.push_back({line.first, line.points == 2 ? line.last : line.first,
                                           line.x[0], line.y[0], line.x[to], line.y[to],
                                           line.pointerOff, line.points == 0});
        }
        if (line.wheel || line.wheelX)
            script.wheelTurns.push_back({line.first, line.steps, line.stepsX});
    }
    std::stable_sort(
        script.changes.begin(), script.changes.end(),
        [](const KeyScript::Change& a, const KeyScript::Change& b) { return a.frame < b.frame; });
    std::sort(script.closeFrames.begin(), script.closeFrames.end());
    std::stable_sort(script.wheelTurns.begin(), script.wheelTurns.end(),
                     [](const KeyScript::WheelTurn& a, const KeyScript::WheelTurn& b) {
                         return a.frame < b.frame;
                     });
    script.resolvePointerLines();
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
