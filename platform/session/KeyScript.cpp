/*
 * Turns the text of a keyboard script into sorted lists and answers, frame by frame, which keys
 * and mouse buttons are held, where the pointer is, how the wheel turned and whether the window
 * closes. parseKeyScript splits the text into lines, parseLine fills a ScriptLine from the words
 * of one, and its parts go to separate lists that are sorted once the last line is read. The
 * queries rely on that sorting. keysAt and mouseAt share running counts of how many lines hold
 * each slot, which applyChangesTo moves to the frame asked. parseCaptureFrames stands apart and
 * reads a list of flip numbers.
 */
#include "platform/session/KeyScript.h"

#include <algorithm>
#include <bitset>
#include <cctype>
#include <iterator>
#include <sstream>
#include <string_view>

#include "platform/PrintableText.h"
#include "platform/input/KeyNames.h"

namespace orvex::platform::headless {

namespace {

// A word of the script as it may appear in an error line.
std::string quoted(const std::string& word) { return "'" + printable(word, 40) + "'"; }

// Must stay equal to KeyScript::kHeldSlots: the slot numbers collected here later index its
// holders array without a check.
constexpr std::size_t kSlots = 256 + std::size(kMouseButtonNames);

// What one line says before it is spread over the lists of KeyScript. The parse functions only set
// what they find, so each line needs a fresh one.
struct ScriptLine {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::bitset<kSlots> held;  // key codes, then 256 + button: a key named twice is held once
    bool close = false;
    bool pointer = false;
    bool pointerOff = false;
    int points = 0;
    std::int64_t x[2] = {}, y[2] = {};
    bool wheel = false, wheelX = false;
    std::int32_t steps = 0, stepsX = 0;
};

std::string upperCase(std::string text) {
    // The lambda takes unsigned char because toupper is undefined for a negative char, which a
    // byte above 127 can be.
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
    // Ten digits are enough for the largest limit in use, 4294967295, and few enough that stoull
    // cannot overflow and throw.
    if (!allDigits(s) || s.size() > 10) return false;
    const std::uint64_t value = std::stoull(s);
    if (value > limit) return false;
    *out = value;
    return true;
}

// A single number is a range of one frame: "7" gives 7 to 7. In "5-" the second half is empty and
// in "1-2-3" it is "2-3"; allDigits refuses both.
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
    // Only a minus is taken as a sign; "+5" fails because the plus is not a digit.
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

// Looser than parsePoint on purpose of the caller: "10," or "1,2,3" passes here and then fails
// there, so it is reported as a bad point and not as an unknown key.
bool looksLikePoint(const std::string& s) {
    return s.find(',') != std::string::npos &&
           s.find_first_not_of("-0123456789,") == std::string::npos;
}

// The words of a line, split at blanks as a stream splits them, read from the line where it
// lies: a line is never copied whole, however long.
class Words {
public:
    explicit Words(std::string_view line) : line_(line) {}
    // Takes the next word; false at the end of the line.
    bool next(std::string* word) {
        const std::string_view next = peek();
        if (next.empty()) return false;
        word->assign(next);
        // The word is a view into line_, so the distance from the start of line_ to the word's end
        // is the new position. peek has already moved at_ past the blanks before it.
        at_ = std::size_t(next.data() + next.size() - line_.data());
        return true;
    }
    // The next word, left to be taken; empty at the end of the line.
    std::string_view peek() {
        while (at_ < line_.size() && blank(line_[at_])) ++at_;
        std::size_t end = at_;
        while (end < line_.size() && !blank(line_[end])) ++end;
        return line_.substr(at_, end - at_);
    }

private:
    static bool blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
    std::string_view line_;
    std::size_t at_ = 0;
};

// The words after "pointer": off, X,Y, X,Y off, or X,Y X,Y over a range of frames.
bool parsePointer(Words& words, ScriptLine* line, std::string* what) {
    if (line->pointer) {
        *what = "one pointer word to a line";
        return false;
    }
    line->pointer = true;
    std::string token;
    // Each word is peeked at before it is taken, since one that is neither a point nor off belongs
    // to parseLine: in "5 pointer 10,20 A" the A stays in place and is read as a key.
    while (line->points < 2 && !words.peek().empty()) {
        token.assign(words.peek());
        if (upperCase(token) == "OFF") {
            words.next(&token);
            line->pointerOff = true;
            break;
        }
        if (!looksLikePoint(token)) break;  // the next word of the line
        words.next(&token);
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
    // Checked here because parseFrames has already run: "5 pointer 0,0 9,9" has no frames to move
    // through.
    if (line->points == 2 && line->first == line->last) {
        *what = "a pointer moving between two points needs a range of frames";
        return false;
    }
    return true;
}

bool parseWheel(Words& words, bool sideways, ScriptLine* line, std::string* what) {
    const char* name = sideways ? "hwheel" : "wheel";
    // A reference to the flag of the wheel in question, so a line may carry one wheel and one
    // hwheel but not two of either.
    bool& seen = sideways ? line->wheelX : line->wheel;
    if (seen) {
        *what = std::string("one ") + name + " word to a line";
        return false;
    }
    seen = true;
    std::string token;
    std::int64_t steps = 0;
    if (!words.next(&token) || !parseSigned(token, kMaxWheelSteps, &steps)) {
        *what = std::string(name) + " needs its steps, a whole number from -" +
                std::to_string(kMaxWheelSteps) + " to " + std::to_string(kMaxWheelSteps);
        return false;
    }
    (sideways ? line->stepsX : line->steps) = std::int32_t(steps);
    return true;
}

bool parseLine(std::string_view text, ScriptLine* line, std::string* what) {
    Words words(text);
    std::string token;
    // The frames come first and must be parsed before the other words, since pointer and close
    // look at line->first and line->last.
    words.next(&token);
    if (!parseFrames(token, line, what)) return false;
    while (words.next(&token)) {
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
        // The slot the word stands for. All digits mean a key code, then mouse button names are
        // tried, then key names; MOUSERIGHT is button 2 and so slot 258.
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
        line->held.set(std::size_t(code));
    }
    // A line must do something. Wheel words count even with 0 steps, because the flags are tested
    // and not the amounts.
    if (line->held.none() && !line->close && !line->pointer && !line->wheel && !line->wheelX) {
        *what = "no keys after the frames";
        return false;
    }
    return true;
}

// Calls take(line) for each line of the text, split at LF, CRLF and CR alike, each line a
// view of the text where it lies. Stops at the first false.
template <typename Take>
bool forEachLine(const std::string& text, Take take) {
    const std::string_view all(text);
    std::size_t start = 0;
    // A UTF-8 byte-order mark, as some editors write, is no part of the first line.
    if (all.substr(0, 3) == "\xEF\xBB\xBF") start = 3;
    while (start < all.size()) {
        std::size_t end = all.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = all.size();
        if (!take(all.substr(start, end - start))) return false;
        // The last line had no line break. Going on would read all[end], one past the text.
        if (end == all.size()) break;
        // CR followed by LF is one break, so "a\r\nb" is two lines and not three. This keeps the
        // line numbers in error messages right.
        start = end + (all[end] == '\r' && end + 1 < all.size() && all[end + 1] == '\n' ? 2 : 1);
    }
    return true;
}

}  // namespace

int mouseButtonForName(const std::string& name) {
    const std::string upper = upperCase(name);
    for (std::size_t b = 0; b < std::size(kMouseButtonNames); ++b)
        if (upper == kMouseButtonNames[b]) return int(b);
    return -1;
}

// Adds delta to the count of each slot of the line. A line holding slots 65 and 258 is stored as
// 2, 65, 258, with slotsAt at the 2. A delta of std::uint32_t(-1) wraps around and so takes one
// off.
void KeyScript::hold(const HeldLine& line, std::uint32_t delta) {
    const std::size_t count = heldSlots[line.slotsAt];
    for (std::size_t i = 1; i <= count; ++i) holders[heldSlots[line.slotsAt + i]] += delta;
}

// Brings holders to the given frame by adding lines that have begun and removing those that have
// ended. Counts are kept, not flags, because lines overlap: with one key in 1-10 and 5-20, its
// count is 2 at frame 10 and 1 at frame 11, so it stays held. A second call for the same frame
// changes nothing, which lets keysAt and mouseAt both make it.
void KeyScript::applyChangesTo(std::uint32_t frame) {
    if (frame < lastFrame) {  // back in time: start over
        started = ended = 0;
        holders.fill(0);
    }
    lastFrame = frame;
    for (; started < heldLines.size() && heldLines[started].first <= frame; ++started)
        hold(heldLines[started], 1);
    // A line ends after its last frame; one that ends has begun, since it began no later.
    for (; ended < endOrder.size() && heldLines[endOrder[ended]].last < frame; ++ended)
        hold(heldLines[endOrder[ended]], std::uint32_t(-1));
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
    // For 1-5 from 0,0 to 10,-10, frame 2 has done 1 of 4 and gives 2,-2, as division cuts the
    // offset toward zero. The product stays near 10^15 at most, which needs 64 bits. The caller
    // must pass a frame no earlier than line.first.
    const std::int64_t done = std::int64_t(frame) - line.first,
                       whole = std::int64_t(line.last) - line.first;
    mouse->x = line.fromX + (line.toX - line.fromX) * done / whole;
    mouse->y = line.fromY + (line.toY - line.fromY) * done / whole;
}

void KeyScript::resolvePointerLines() {
    std::sort(pointerLines.begin(), pointerLines.end(),
              [](const PointerLine& a, const PointerLine& b) {
                  // The tie on order is needed because std::sort may swap equal elements, and
                  // mouseAt takes the last of the lines that start together.
                  return a.first != b.first ? a.first < b.first : a.order < b.order;
              });
    // Goes forward so that an earlier "pointer off" line already has its place when a later one
    // copies it.
    for (std::size_t i = 0; i < pointerLines.size(); ++i) {
        PointerLine& line = pointerLines[i];
        if (!line.wherePlaced) continue;
        // The place of the frame before: that of the last line to start before this one
        // (resolved already, when it is one of these too).
        std::size_t before = i;
        while (before > 0 && pointerLines[before - 1].first == line.first) --before;
        // Stays at 0,0 when no line starts earlier. Otherwise, with "1-11 pointer 0,0 100,0" and
        // "6 pointer off", the place is that of frame 5: 4 of 10 frames done, so 40,0.
        ScriptedMouse place;
        if (before > 0) placeAt(pointerLines[before - 1], line.first - 1, &place);
        line.fromX = line.toX = std::int32_t(place.x);
        line.fromY = line.toY = std::int32_t(place.y);
    }
}

ScriptedMouse KeyScript::mouseAt(std::uint32_t frame) {
    applyChangesTo(frame);
    ScriptedMouse mouse;
    // Button b is slot 256 + b and becomes bit b of the mask; the 5 has to match the number of
    // names in kMouseButtonNames.
    for (int b = 0; b < 5; ++b)
        if (holders[256 + std::size_t(b)]) mouse.buttons |= std::uint8_t(1u << b);
    const auto ruling =
        std::upper_bound(pointerLines.begin(), pointerLines.end(), frame,
                         [](std::uint32_t f, const PointerLine& line) { return f < line.first; });
    // The line before the first one that starts after this frame is the one in force. If there is
    // none, the mouse keeps its defaults: off, at 0,0.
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
    // Filled apart from *out and moved there at the end, so a script with a bad line leaves *out
    // as it was.
    KeyScript script;
    int number = 0;
    const bool parsed = forEachLine(text, [&](std::string_view raw) {
        // Counts blank and comment lines too, so the number in an error is the line's place in the
        // text.
        ++number;
        const auto start = raw.find_first_not_of(" \t");
        if (start == std::string_view::npos || raw[start] == '#') return true;
        ScriptLine line;
        std::string what;
        if (!parseLine(raw.substr(start), &line, &what)) {
            if (error) *error = source + " line " + std::to_string(number) + ": " + what;
            return false;
        }
        if (line.held.any()) {
            script.heldLines.push_back(
                {line.first, line.last, std::uint32_t(script.heldSlots.size())});
            script.heldSlots.push_back(std::uint16_t(line.held.count()));
            for (std::size_t slot = 0; slot < kSlots; ++slot)
                if (line.held.test(slot)) script.heldSlots.push_back(std::uint16_t(slot));
        }
        if (line.close) script.closeFrames.push_back(line.first);
        if (line.pointer) {
            // With one point the end is the same point, and the line is stored with last equal to
            // first: "3-9 pointer 5,5" simply puts the pointer there from frame 3 on.
            const int to = line.points == 2 ? 1 : 0;
            script.pointerLines.push_back(
                {line.first, line.points == 2 ? line.last : line.first, std::int32_t(line.x[0]),
                 std::int32_t(line.y[0]), std::int32_t(line.x[to]), std::int32_t(line.y[to]),
                 std::uint32_t(script.pointerLines.size()), line.pointerOff, line.points == 0});
        }
        if (line.wheel || line.wheelX)
            script.wheelTurns.push_back({line.first, line.steps, line.stepsX});
        return true;
    });
    if (!parsed) return false;
    // Sorted in place, with no buffer the size of a list: lines beginning, ending, closing
    // or turning the wheel in one frame count together, so their order among themselves
    // does not matter.
    std::sort(script.heldLines.begin(), script.heldLines.end(),
              [](const KeyScript::HeldLine& a, const KeyScript::HeldLine& b) {
                  return a.first < b.first;
              });
    // Holds positions in heldLines, so it can only be filled after that list is sorted, and
    // heldLines must not be reordered later.
    for (std::size_t i = 0; i < script.heldLines.size(); ++i)
        script.endOrder.push_back(std::uint32_t(i));
    std::sort(script.endOrder.begin(), script.endOrder.end(),
              [&](std::uint32_t a, std::uint32_t b) {
                  return script.heldLines[a].last < script.heldLines[b].last;
              });
    std::sort(script.closeFrames.begin(), script.closeFrames.end());
    std::sort(script.wheelTurns.begin(), script.wheelTurns.end(),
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
    // Blanks go first, so "1, 60" reads like "1,60" and " ALL " still matches all.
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
        // Empty items are passed over: "1,,60" gives 1 and 60, and an empty text gives an empty
        // list and true.
        if (item.empty()) continue;
        std::uint64_t flip = 0;
        if (!parseNumber(item, 0xFFFFFFFFu, &flip) || flip == 0) {
            if (error)
                *error = "ORVEX_CAPTURE_FRAMES: '" + printable(item, 40) +
                         "' is not a flip number (1, 2, ...) or 'all'";
            // Drops the numbers read before the bad one, so a failure leaves no partial list.
            frames->clear();
            return false;
        }
        frames->push_back(std::uint32_t(flip));
    }
    // The frames come out in rising order however they were written; a number given twice stays
    // twice.
    std::sort(frames->begin(), frames->end());
    return true;
}

}  // namespace orvex::platform::headless
