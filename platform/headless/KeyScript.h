// The headless keyboard script: which keys are held in which frames, and when the window
// is closed. One line per frame range:
//   <first>[-<last>] <key> ...     keys held during those frames (names or codes 0-255)
//   <frame> close                  the display window is asked to close at that frame
// Blank lines and lines starting with # are ignored; lines may overlap.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::platform::headless {

struct ScriptLine {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::vector<std::uint8_t> keys;
    bool close = false;
};

struct KeyScript {
    std::vector<ScriptLine> lines;

    // The 256-byte state of a frame (frame 1 is the first snapshot): 0x80 for each held key.
    void keysAt(std::uint32_t frame, std::uint8_t state[256]) const;
    bool closesAt(std::uint32_t frame) const;
};

// Parses a script. On a bad line answers false and sets *error to
// "<source> line <n>: <what is wrong>".
bool parseKeyScript(const std::string& text, const std::string& source, KeyScript* out,
                    std::string* error);

// Parses a list of flips to capture: "1,60,300" or "all". false on a bad entry.
bool parseCaptureFrames(const std::string& text, bool* all, std::vector<std::uint32_t>* frames,
                        std::string* error);

}  // namespace orvex::platform::headless
