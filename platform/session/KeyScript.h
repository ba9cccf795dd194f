/// @file
/// Internal to platform/session: the keyboard script that the headless driver plays and the
/// recorder writes: which keys and mouse buttons are held in which frames, where the pointer
/// is, how the wheel turns, and when the window is closed. One line per frame range, its words
/// in any order:
///   <first>[-<last>] <key> ...     keys held during those frames (names or codes 0-255), and
///                                  mouse buttons (MOUSELEFT, MOUSEMIDDLE, MOUSERIGHT,
///                                  MOUSEBACK, MOUSEFORWARD)
///   <frame> close                  the display window is asked to close at that frame
///   <frame> pointer X,Y            the pointer at picture pixel (X, Y) from that frame on
///   <frame> pointer X,Y off        there, but not over the picture (on the bars)
///   <frame> pointer off            off the window from that frame on, where it was
///   <first>-<last> pointer X,Y X,Y moving in a straight line from the one to the other
///   <frame> wheel N, hwheel N      the wheel turned N steps in that frame (+: away from the
///                                  user; hwheel: + to the right)
/// A pointer line rules from its first frame until the next one's (of two starting together,
/// the later line); a range line turns the wheel in its first frame only. Blank lines and
/// lines starting with # are ignored; lines may overlap. Lines end in LF, CRLF or CR alike,
/// and a UTF-8 byte-order mark at the start is skipped.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <iterator>
#include <string>
#include <vector>

namespace orvex::platform::headless {

// The longest script read (ORVEX_INPUT), and so the longest recording written (ORVEX_RECORD).
// Far above any script a person writes or a recording of a long session makes; a file
// beyond it is a mistake (a disk image, a log), not keys.
constexpr std::uint64_t kMaxScriptBytes = 64u << 20;

// The script's names of the mouse buttons, in MouseButton order.
constexpr const char* kMouseButtonNames[] = {"MOUSELEFT", "MOUSEMIDDLE", "MOUSERIGHT", "MOUSEBACK",
                                             "MOUSEFORWARD"};
// The button of a name, any case; -1 if it names none.
int mouseButtonForName(const std::string& name);

// The mouse of one frame as the script gives it: the pointer where the lines put it (which
// may be beyond the picture: the driver brings it onto it), and whether a line took it off.
struct ScriptedMouse {
    std::int64_t x = 0, y = 0;
    bool off = true;  // before any pointer line the pointer is off the window, at (0, 0)
    std::uint8_t buttons = 0;
    std::int32_t wheel = 0, wheelX = 0;
};

class KeyScript {
public:
    // The 256-byte state of a frame (frame 1 is the first snapshot): 0x80 for each held
    // key. Frames asked in increasing order, as the driver does, cost only the key changes
    // between them, however long the script.
    void keysAt(std::uint32_t frame, std::uint8_t state[256]);
    // The mouse of a frame, at the same cost.
    ScriptedMouse mouseAt(std::uint32_t frame);
    bool closesAt(std::uint32_t frame) const;

private:
    friend bool parseKeyScript(const std::string&, const std::string&, KeyScript*, std::string*);

    // Keys 0-255 and then the mouse buttons: what a line holds.
    static constexpr std::size_t kHeldSlots = 256 + std::size(kMouseButtonNames);
    // A line holding keys or buttons from its first frame to its last: 12 bytes, its slots
    // kept apart (heldSlots[slotsAt] counts them, the slots follow), so that a script costs
    // memory in proportion to its own size, whatever the shape of its lines. The lists are
    // deques: they grow without ever holding an old copy beside a new one.
    struct HeldLine {
        std::uint32_t first, last, slotsAt;
    };
    // Where a pointer line puts the pointer from its first frame on. A line that only takes
    // it off keeps the place it had (worked out once the lines are sorted).
    struct PointerLine {
        std::uint32_t first, last;            // last: where a moving pointer arrives
        std::int32_t fromX, fromY, toX, toY;  // equal unless it moves
        std::uint32_t order;  // of the lines: of two starting together, the later rules
        bool off;
        bool wherePlaced;  // "pointer off": the place the frame before had
    };
    struct WheelTurn {
        std::uint32_t frame;
        std::int32_t steps, stepsX;
    };
    void applyChangesTo(std::uint32_t frame);
    void hold(const HeldLine& line, std::uint32_t delta);
    void placeAt(const PointerLine& line, std::uint32_t frame, ScriptedMouse* mouse) const;
    void resolvePointerLines();

    std::deque<HeldLine> heldLines;         // by first frame
    std::deque<std::uint16_t> heldSlots;    // each line's count, then its slots
    std::deque<std::uint32_t> endOrder;     // heldLines by last frame
    std::deque<std::uint32_t> closeFrames;  // sorted
    std::deque<PointerLine> pointerLines;   // by first frame, then line
    std::deque<WheelTurn> wheelTurns;       // by frame
    // Where the last read left off: the lines begun and ended, and how many lines hold
    // each slot.
    std::size_t started = 0, ended = 0;
    std::uint32_t lastFrame = 0;
    std::array<std::uint32_t, kHeldSlots> holders{};
};

// Parses a script. On a bad line answers false and sets *error to
// "<source> line <n>: <what is wrong>".
bool parseKeyScript(const std::string& text, const std::string& source, KeyScript* out,
                    std::string* error);

// Parses a list of flips to capture: "1,60,300" or "all". false on a bad entry.
bool parseCaptureFrames(const std::string& text, bool* all, std::vector<std::uint32_t>* frames,
                        std::string* error);

}  // namespace orvex::platform::headless
