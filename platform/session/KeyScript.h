/// @file
/// Internal to platform/session: the keyboard script that the headless driver plays and the
/// recorder writes: which keys are held in which frames, and when the window is closed. One line
/// per frame range:
///   <first>[-<last>] <key> ...     keys held during those frames (names or codes 0-255)
///   <frame> close                  the display window is asked to close at that frame
/// Blank lines and lines starting with # are ignored; lines may overlap. Lines end in LF,
/// CRLF or CR alike, and a UTF-8 byte-order mark at the start is skipped.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orvex::platform::headless {

// The longest script read (ORVEX_INPUT), and so the longest recording written (ORVEX_RECORD).
// Far above any script a person writes or a recording of a long session makes; a file
// beyond it is a mistake (a disk image, a log), not keys.
constexpr std::uint64_t kMaxScriptBytes = 64u << 20;

class KeyScript {
public:
    // The 256-byte state of a frame (frame 1 is the first snapshot): 0x80 for each held
    // key. Frames asked in increasing order, as the driver does, cost only the key changes
    // between them, however long the script.
    void keysAt(std::uint32_t frame, std::uint8_t state[256]);
    bool closesAt(std::uint32_t frame) const;

private:
    friend bool parseKeyScript(const std::string&, const std::string&, KeyScript*, std::string*);

    // A key starts (+1) or stops (-1) being held by one line at a frame.
    struct Change {
        std::uint64_t frame;
        std::uint8_t key;
        std::int8_t delta;
    };
    std::vector<Change> changes;             // by frame
    std::vector<std::uint32_t> closeFrames;  // sorted
    // Where the last keysAt left off: the changes applied and how many lines hold each key.
    std::size_t applied = 0;
    std::uint64_t lastFrame = 0;
    std::array<std::uint32_t, 256> holders{};
};

// Parses a script. On a bad line answers false and sets *error to
// "<source> line <n>: <what is wrong>".
bool parseKeyScript(const std::string& text, const std::string& source, KeyScript* out,
                    std::string* error);

// Parses a list of flips to capture: "1,60,300" or "all". false on a bad entry.
bool parseCaptureFrames(const std::string& text, bool* all, std::vector<std::uint32_t>* frames,
                        std::string* error);

}  // namespace orvex::platform::headless
