// The headless backend: no window and no SDL video. A virtual millisecond clock that never
// waits, the keyboard and the mouse from a script, and PNG captures of chosen flips.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "platform/DiagnosticsImpl.h"
#include "platform/Driver.h"
#include "platform/PrintableText.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioDriver.h"
#include "platform/display/present/PicturePoint.h"
#include "platform/input/Mouse.h"
#include "platform/session/KeyScript.h"
#include "platform/session/Png.h"
#include "platform/system/Files.h"
#include "platform/system/StopSignals.h"
#include "platform/system/Window.h"
#include "platform/testing/HeadlessControls.h"

namespace orvex::platform {

namespace {

struct HeadlessState {
    std::uint32_t clock = 0;
    std::uint32_t flips = 0;
    std::uint32_t keyboardReads = 0;
    std::int32_t width = 0, height = 0;  // the display mode's, for the pointer
    headless::KeyScript script;
    bool captureAll = false;
    std::vector<std::uint32_t> captureFlips;  // sorted
    std::string captureFolder;                // empty: the working folder
};

// Never destroyed: the driver may be used during static destruction.
HeadlessState& state() {
    static auto* s = new HeadlessState;
    return *s;
}

// The engine reports the reason in its start-up failure line.
bool fail(const std::string& message) {
    setErrorDetail(message);
    return false;
}

bool loadScriptFile(const char* path) {
    const std::string source = "ORVEX_INPUT " + printable(path);
    struct stat info {};
    if (::stat(path, &info) != 0) return fail(source + ": the file cannot be read");
    std::string text, reason;
    if (!readRegularFile(path, headless::kMaxScriptBytes, "a keyboard script", &text, &reason))
        return fail(source + ": " + reason);
    std::string error;
    headless::KeyScript script;
    if (!headless::parseKeyScript(text, source, &script, &error)) return fail(error);
    state().script = std::move(script);
    return true;
}

// A run asked to capture that could capture nothing has failed: the folder must take
// files before the first frame, not only be named.
bool checkCaptureFolder(const std::string& folder) {
    const std::string shown =
        folder.empty() ? std::string("the working folder") : "ORVEX_CAPTURE " + printable(folder);
    const std::filesystem::path where(folder.empty() ? std::string(".") : folder);
    std::error_code ec;
    std::filesystem::create_directories(where, ec);
    if (!std::filesystem::is_directory(where, ec))
        return fail(shown + ": cannot be made a folder for captures");
    const std::string probe = (where / (".orvex-capture-" + std::to_string(::getpid()))).string();
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return fail(shown + ": captures cannot be written there: " + std::strerror(errno));
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

bool loadCaptureSettings() {
    const char* frames = std::getenv("ORVEX_CAPTURE_FRAMES");
    if (!frames) return true;
    HeadlessState& s = state();
    std::string error;
    if (!headless::parseCaptureFrames(frames, &s.captureAll, &s.captureFlips, &error))
        return fail(error);
    const char* folder = std::getenv("ORVEX_CAPTURE");
    s.captureFolder = folder ? folder : "";
    return checkCaptureFolder(s.captureFolder);
}

bool open() {
    // A plug-in that opens a sound device of its own gets SDL's silent one unless another
    // is asked for.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (const char* input = std::getenv("ORVEX_INPUT")) {
        if (!loadScriptFile(input)) return false;
    }
    return loadCaptureSettings() && headless::prepareAudioCapture();
}

void close() {}

bool setMode(std::int32_t width, std::int32_t height, PixelFormat) {
    state().width = width;
    state().height = height;
    return true;
}

bool wantsCapture(const HeadlessState& s, std::uint32_t flip) {
    return s.captureAll || std::binary_search(s.captureFlips.begin(), s.captureFlips.end(), flip);
}

bool capture(const Surface::Impl& front, const Palette* palette, std::uint32_t flip) {
    const HeadlessState& s = state();
    const std::filesystem::path folder(s.captureFolder.empty() ? std::string(".")
                                                               : s.captureFolder);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06u.png", unsigned(flip));
    const std::string path = (folder / name).string();
    std::string error;
    if (writeSurfacePng(front, palette, path, &error)) return true;
    std::cerr << "Capture of flip " << flip << " to " << printable(path) << " failed: " << error
              << std::endl;
    setErrorDetail("capture of flip " + std::to_string(flip) + " failed");
    return false;
}

// A capture that fails fails the flip, and so the run: a run asked to capture that
// captured nothing must not end as a success.
bool present(const Surface::Impl& front, const Palette* palette) {
    HeadlessState& s = state();
    ++s.flips;
    // The sound is rendered as the game goes, a frame's worth at each flip, so that the end
    // of a long run never waits for all of its music at once.
    syncAudio();
    return !wantsCapture(s, s.flips) || capture(front, palette, s.flips);
}

void pumpEvents() {}

// Each empty poll of the queue costs one virtual millisecond, so a busy main loop runs
// its frames exactly on time without ever waiting.
void idle() { ++state().clock; }

bool readKeyboard(std::uint8_t keys[256]) {
    HeadlessState& s = state();
    const std::uint32_t frame = ++s.keyboardReads;
    s.script.keysAt(frame, keys);
    if (s.script.closesAt(frame)) {
        if (Window* window = displayWindow()) queueMessage(Message{window, kMsgClose, 0, 0});
    }
    return true;
}

// The mouse of the frame the keyboard was last read for, the pointer brought onto the
// picture as the sdl driver brings it from the bars.
bool readMouse(MouseState* mouse) {
    HeadlessState& s = state();
    const headless::ScriptedMouse scripted = s.script.mouseAt(s.keyboardReads);
    const PicturePoint place = onPicture(scripted.x, scripted.y, s.width, s.height);
    mouse->x = place.x;
    mouse->y = place.y;
    mouse->over = place.over && !scripted.off;
    mouse->buttons = scripted.buttons;
    mouse->wheel = scripted.wheel;
    mouse->wheelX = scripted.wheelX;
    return true;
}

std::uint32_t timeMs() { return state().clock; }
void sleepMs(std::uint32_t ms) { state().clock += ms; }
void showCursor(bool) {}
void setTitle(const char*) {}

constexpr Driver kHeadlessDriver = {
    "headless",   open,      close,  setMode, present,    pumpEvents, idle,
    readKeyboard, readMouse, timeMs, sleepMs, showCursor, setTitle,   headlessAudioDriver,
};

}  // namespace

const Driver& headlessDriver() { return kHeadlessDriver; }

// The controls tests drive the driver with; the shipped library has none.
#ifdef ORVEX_TESTING
namespace headless {

bool setScript(const std::string& text) {
    KeyScript script;
    std::string error;
    if (!parseKeyScript(text, "keyboard script", &script, &error)) {
        setErrorDetail(error);
        return false;
    }
    state().script = std::move(script);
    return true;
}

void setCapture(const std::string& frames, const std::string& folder) {
    HeadlessState& s = state();
    std::string error;
    if (!parseCaptureFrames(frames, &s.captureAll, &s.captureFlips, &error)) setErrorDetail(error);
    s.captureFolder = folder;
}

std::uint32_t now() { return state().clock; }
void advance(std::uint32_t ms) { state().clock += ms; }
std::uint32_t flipCount() { return state().flips; }
std::uint32_t keyboardReads() { return state().keyboardReads; }

void reset() {
    state() = HeadlessState{};
    clearWindowsAndQueue();
    forgetStopSignal();
    // ORVEX_INPUT and ORVEX_CAPTURE_FRAMES are read again when the driver next opens.
}

}  // namespace headless
#endif

}  // namespace orvex::platform
