#include "platform/KeyRecorder.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <string>

#include "platform/KeyNames.h"
#include "platform/SurfaceImpl.h"

namespace orvex::platform {

namespace {

struct Recording {
    std::FILE* file = nullptr;
    std::string path;
    std::size_t written = 0;
    std::size_t limit = 0;    // 0: kMaxRecordingBytes
    std::uint32_t frame = 0;  // snapshots taken so far
    std::uint32_t runStart = 0;
    std::uint8_t runKeys[256] = {};
};

// Never destroyed: the display may be released during static destruction.
Recording& recording() {
    static auto* r = new Recording;
    return *r;
}

std::size_t limitOf(const Recording& r) { return r.limit ? r.limit : kMaxRecordingBytes; }

void stop(Recording& r) {
    if (r.file) std::fclose(r.file);
    r.file = nullptr;
}

// Writes and flushes one piece of the script, or stops the recording with one line when
// it cannot be written or would pass the size limit (what is written stays a script).
void put(Recording& r, const std::string& text) {
    if (!r.file) return;
    if (r.written + text.size() > limitOf(r)) {
        std::cerr << "ORVEX_RECORD " << r.path << ": the recording reached the keyboard script "
                  << "size limit of " << limitOf(r) << " bytes at frame " << r.frame
                  << "; later frames are not recorded" << std::endl;
        stop(r);
        return;
    }
    if (std::fwrite(text.data(), 1, text.size(), r.file) != text.size() ||
        std::fflush(r.file) != 0) {
        std::cerr << "ORVEX_RECORD " << r.path << ": writing failed at frame " << r.frame << " ("
                  << std::strerror(errno) << "); later frames are not recorded" << std::endl;
        stop(r);
        return;
    }
    r.written += text.size();
}

// A key as the script reader reads it back: its name, or its code where the name is a
// digit (the reader takes digits as codes) or the key has none.
std::string keyToken(int code) {
    const char* name = keyNameForCode(code);
    if (!name || (*name >= '0' && *name <= '9')) return std::to_string(code);
    return name;
}

// The run of frames runStart..last with the keys of runKeys, if any key was held.
void writeRun(Recording& r, std::uint32_t last) {
    if (r.runStart == 0 || last < r.runStart) return;
    std::string keys;
    for (int code = 0; code < 256; ++code)
        if (r.runKeys[code] & 0x80) keys += " " + keyToken(code);
    if (keys.empty()) return;
    std::string line = std::to_string(r.runStart);
    if (last != r.runStart) line += "-" + std::to_string(last);
    put(r, line + keys + "\n");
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
    r.file = std::fopen(path, "w");
    if (!r.file) {
        setErrorDetail(std::string("ORVEX_RECORD ") + path + ": the file cannot be written (" +
                       std::strerror(errno) + ")");
        return false;
    }
    r.path = path;
    const std::string program = programPath();
    put(r, "# Orvex keyboard recording, " + utcNow() + ", " + program + " on the " + driverName +
               " driver\n# replay: ORVEX_DRIVER=headless ORVEX_INPUT=" + r.path + " " + program +
               "\n");
    return r.file != nullptr;
}

void recordKeys(const std::uint8_t state[256]) {
    Recording& r = recording();
    if (!r.file) return;
    ++r.frame;
    bool same = r.runStart != 0;
    for (int i = 0; same && i < 256; ++i) same = ((state[i] ^ r.runKeys[i]) & 0x80) == 0;
    if (same) return;
    writeRun(r, r.frame - 1);
    r.runStart = r.frame;
    for (int i = 0; i < 256; ++i) r.runKeys[i] = state[i] & 0x80;
}

void recordClose() {
    Recording& r = recording();
    if (!r.file) return;
    writeRun(r, r.frame);
    r.runStart = 0;
    // A script has no frame 0: a close before the first frame can only be told.
    put(r, r.frame == 0 ? std::string("# the window was closed before the first frame\n")
                        : std::to_string(r.frame) + " close\n");
}

void closeRecording() {
    Recording& r = recording();
    if (r.file) writeRun(r, r.frame);
    stop(r);
    const std::size_t limit = r.limit;
    r = Recording{};
    r.limit = limit;
}

void setRecordingLimit(std::size_t bytes) { recording().limit = bytes; }

}  // namespace orvex::platform
