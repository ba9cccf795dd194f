#include "platform/session/KeyRecorder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <string>

#include "platform/DiagnosticsImpl.h"
#include "platform/PrintableText.h"
#include "platform/input/KeyNames.h"
#include "platform/input/Mouse.h"
#include "platform/session/SettingFile.h"
#include "platform/testing/TestHooks.h"

namespace orvex::platform {

namespace {

struct Recording {
    SettingFile file;
    std::string path;
    std::size_t written = 0;  // bytes of script on disk
    std::size_t limit = 0;    // 0: kMaxRecordingBytes (only tests set another)
    std::uint32_t frame = 0;  // snapshots taken so far
    // The run of frames with the same keys and buttons that goes on, and where its line
    // begins (written: the line is on disk up to the last frame).
    std::uint32_t runStart = 0;
    std::uint32_t runEnd = 0;  // the run's last frame so far
    std::uint8_t runKeys[256] = {};
    std::uint8_t runButtons = 0;
    std::string runKeyText;    // " SPACE UP MOUSELEFT": empty when nothing is held
    std::string runMouseText;  // " pointer 3,4 wheel 1": what the mouse did in its first frame
    std::size_t runLineAt = 0;
    bool runWritten = false;
    // The pointer as last written, as a replay starts it: at (0, 0), off the window.
    std::int32_t pointerX = 0, pointerY = 0;
    bool pointerOver = false;
};

// Never destroyed: the display may be released during static destruction.
Recording& recording() {
    static auto* r = new Recording;
    return *r;
}

std::size_t limitOf(const Recording& r) { return r.limit ? r.limit : kMaxRecordingBytes; }

void stop(Recording& r) { r.file.close(); }

// Writes text at offset `at` (the end of the script, or the start of its last line, which
// grows, or is cut short where the mouse starts a line of its own; on a pipe always the end).
// Stops the recording with one line when it would pass the size limit, what is on disk then
// staying a script, and ends the run with one line when it cannot be written.
bool writeAt(Recording& r, std::size_t at, const std::string& text) {
    if (!r.file.isOpen()) return false;
    if (at + text.size() > limitOf(r)) {
        std::cerr << "ORVEX_RECORD " << printable(r.path)
                  << ": the recording reached the keyboard script "
                  << "size limit of " << limitOf(r) << " bytes at frame " << r.frame
                  << "; later frames are not recorded" << std::endl;
        stop(r);
        return false;
    }
    std::string reason;
    bool written = r.file.canRewrite() ? r.file.writeAt(at, text.data(), text.size(), &reason)
                                       : r.file.append(text.data(), text.size(), &reason);
    // A line cut short leaves no tail of its longer form behind.
    if (written && at + text.size() < r.written && !r.file.cutTo(at + text.size())) {
        written = false;
        reason = std::strerror(errno);
    }
    if (!written) {
        // The line half written over goes: the file stays a script of the frames before it.
        r.file.cutTo(at);
        reportOutputFailure("ORVEX_RECORD " + printable(r.path) + ": writing failed at frame " +
                            std::to_string(r.frame) + " (" + reason +
                            "); later frames are not recorded");
        stop(r);
        return false;
    }
    r.written = at + text.size();
    return true;
}

void append(Recording& r, const std::string& text) { writeAt(r, r.written, text); }

// A key as the script reader reads it back: its name, or its code where the name is a
// digit (the reader takes digits as codes) or the key has none.
std::string keyToken(int code) {
    const char* name = keyNameForCode(code);
    if (!name || (*name >= '0' && *name <= '9')) return std::to_string(code);
    return name;
}

// The run's line: held keys and buttons over the run's frames, then what the mouse did in its
// first frame. A run with nothing held has a line only for what the mouse did, in that frame.
std::string runLine(const Recording& r) {
    if (r.runKeyText.empty() && r.runMouseText.empty()) return std::string();
    std::string line = std::to_string(r.runStart);
    if (!r.runKeyText.empty() && r.runEnd != r.runStart) line += "-" + std::to_string(r.runEnd);
    return line + r.runKeyText + r.runMouseText + "\n";
}

// The line of the run going on, up to frame `last`: written over its previous form, so the
// file holds every frame taken so far even if the process dies in the next one. A pipe
// cannot be written over: there the line goes out once, when its run is over (endRun).
void writeRunLine(Recording& r, std::uint32_t last) {
    if (r.runStart == 0) return;
    r.runEnd = last;
    if (!r.file.canRewrite()) return;
    const std::string line = runLine(r);
    if (line.empty()) {
        // The buttons let go in the frame whose keys started the line: it holds nothing.
        if (r.runWritten) writeAt(r, r.runLineAt, "");
        r.runWritten = false;
        return;
    }
    if (!r.runWritten) r.runLineAt = r.written;
    r.runWritten = writeAt(r, r.runLineAt, line);
}

// The run going on is over: whatever comes next starts a new line.
void endRun(Recording& r) {
    if (r.runStart != 0 && r.file.isOpen() && !r.file.canRewrite()) {
        const std::string line = runLine(r);
        if (!line.empty()) append(r, line);
    }
    r.runStart = 0;
    r.runWritten = false;
}

void describeHeld(Recording& r) {
    r.runKeyText.clear();
    for (int code = 0; code < 256; ++code)
        if (r.runKeys[code]) r.runKeyText += " " + keyToken(code);
    for (int b = 0; b < kMouseButtons; ++b)
        if ((r.runButtons >> b) & 1)
            r.runKeyText += std::string(" ") + headless::kMouseButtonNames[b];
}

void startRun(Recording& r) {
    r.runStart = r.frame;
    r.runWritten = false;
    r.runMouseText.clear();
    describeHeld(r);
}

// What the mouse did in this frame, in the script's words: the pointer where it differs from
// the last written, and the wheel's steps.
std::string mouseWords(Recording& r, const MouseState& mouse) {
    std::string words;
    if (mouse.x != r.pointerX || mouse.y != r.pointerY || mouse.over != r.pointerOver) {
        const bool moved = mouse.x != r.pointerX || mouse.y != r.pointerY;
        words += " pointer";
        if (moved || mouse.over)
            words += " " + std::to_string(mouse.x) + "," + std::to_string(mouse.y);
        if (!mouse.over) words += " off";
        r.pointerX = mouse.x;
        r.pointerY = mouse.y;
        r.pointerOver = mouse.over;
    }
    if (mouse.wheel) words += " wheel " + std::to_string(mouse.wheel);
    if (mouse.wheelX) words += " hwheel " + std::to_string(mouse.wheelX);
    return words;
}

std::string programPath() {
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, std::size_t(n)) : std::string("this program");
}

std::string utcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

}  // namespace

bool openRecording(const char* driverName) {
    closeRecording();
    const char* path = std::getenv("ORVEX_RECORD");
    if (!path || !*path) return true;  // empty: not asked for
    Recording& r = recording();
    if (!r.file.create("ORVEX_RECORD", path)) return false;
    r.path = path;
    const std::string program = programPath();
    const std::string header =
        "# Orvex keyboard recording, " + utcNow() + ", " + program + " on the " + driverName +
        " driver\n# replay: ORVEX_DRIVER=headless ORVEX_INPUT=" + r.path + " " + program + "\n";
    // Refused like a file that cannot be made: the run has not begun.
    std::string reason;
    if (!r.file.append(header.data(), header.size(), &reason)) {
        setErrorDetail("ORVEX_RECORD " + printable(path) + ": the file cannot be written (" +
                       reason + ")");
        stop(r);
        return false;
    }
    r.written = header.size();
    return true;
}

void recordKeys(const std::uint8_t state[256]) {
    Recording& r = recording();
    if (!r.file.isOpen()) return;
    ++r.frame;
    bool same = r.runStart != 0;
    for (int i = 0; same && i < 256; ++i) same = ((state[i] ^ r.runKeys[i]) & 0x80) == 0;
    if (!same) {
        endRun(r);
        for (int i = 0; i < 256; ++i) r.runKeys[i] = state[i] & 0x80;
        startRun(r);
    }
    writeRunLine(r, r.frame);
}

// Taken after the keys of the same frame: a frame where the buttons change or the mouse
// does something ends the run going on at the frame before and starts one of its own.
void recordMouse(const MouseState& mouse) {
    Recording& r = recording();
    if (!r.file.isOpen() || r.frame == 0) return;
    const std::string words = mouseWords(r, mouse);
    if (words.empty() && mouse.buttons == r.runButtons) return;
    if (r.runStart != r.frame) {
        writeRunLine(r, r.frame - 1);
        endRun(r);
        startRun(r);
    }
    r.runButtons = mouse.buttons;
    describeHeld(r);
    r.runMouseText += words;
    writeRunLine(r, r.frame);
}

void recordClose() {
    Recording& r = recording();
    if (!r.file.isOpen()) return;
    endRun(r);
    // A script has no frame 0: a close before the first frame can only be told.
    append(r, r.frame == 0 ? std::string("# the window was closed before the first frame\n")
                           : std::to_string(r.frame) + " close\n");
}

void closeRecording() {
    Recording& r = recording();
    endRun(r);
    stop(r);
    const std::size_t limit = r.limit;
    r = Recording{};
    r.limit = limit;
}

#ifdef ORVEX_TESTING
void setRecordingLimit(std::size_t bytes) { recording().limit = bytes; }
#endif

}  // namespace orvex::platform
