// Picks the backend named by ORVEX_DRIVER: "sdl" (the default) or "headless".
#include "platform/Driver.h"

#include <cstdlib>
#include <string>

#include "platform/DiagnosticsImpl.h"
#include "platform/PrintableText.h"
#include "platform/input/Mouse.h"

namespace orvex::platform {

namespace {

std::string& unknownDriverMessage() {
    static auto* text = new std::string;
    return *text;
}

// Stands in for a misspelt driver name: opening it fails with the reason, everything else
// does nothing, so the program stops at createDisplay instead of guessing a backend.
bool unknownOpen() {
    setErrorDetail(unknownDriverMessage());
    return false;
}
void unknownClose() {}
bool unknownSetMode(std::int32_t, std::int32_t, PixelFormat) { return false; }
bool unknownPresent(const SurfaceImpl&, const Palette*) { return true; }
void unknownNothing() {}
bool unknownReadKeyboard(std::uint8_t state[256]) {
    for (int i = 0; i < 256; ++i) state[i] = 0;
    return false;
}
bool unknownReadMouse(MouseState* state) {
    *state = MouseState{};
    return false;
}
void unknownShowCursor(bool) {}
std::uint32_t unknownTime() { return 0; }
void unknownSleep(std::uint32_t) {}
void unknownSetTitle(const char*) {}
// The sound output is the default driver's: the misspelt name is refused once, where the
// display opens.
const AudioDriver& unknownAudio() { return sdlAudioDriver(); }

constexpr Driver kUnknownDriver = {
    "unknown",      unknownOpen,       unknownClose,        unknownSetMode,   unknownPresent,
    unknownNothing, unknownNothing,    unknownReadKeyboard, unknownReadMouse, unknownTime,
    unknownSleep,   unknownShowCursor, unknownSetTitle,     unknownAudio,
};

const Driver* current = nullptr;  // constant-initialised

const Driver& choose() {
    const char* requested = std::getenv("ORVEX_DRIVER");
    const std::string name = (requested && *requested) ? requested : "sdl";
    if (name == "sdl") return sdlDriver();
    if (name == "headless") return headlessDriver();
    unknownDriverMessage() = "ORVEX_DRIVER names no driver of this engine: '" +
                             printable(name, 40) + "' (use sdl or headless)";
    return kUnknownDriver;
}

}  // namespace

const Driver& selectDriver() {
    current = &choose();
    return *current;
}

const Driver& activeDriver() {
    if (!current) current = &choose();
    return *current;
}

}  // namespace orvex::platform
