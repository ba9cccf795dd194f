/// @file
/// Shared by the sdl backend's sound output and the music plug-in (plugins/npmod32), which
/// both open SDL's audio themselves: SDL's log silenced while a device opens, and the
/// stand-in drivers that count as a device. Header-only and needing nothing but SDL: the
/// plug-in, a library of its own, takes this one file of the platform and no other.
#pragma once

#include <SDL.h>

#include <cstring>

namespace orvex::platform::sdl {

// Drivers that write nowhere audible: they count as a device even when SDL lists none.
inline bool isStandInAudioDriver(const char* driver) {
    return driver && (std::strcmp(driver, "disk") == 0 || std::strcmp(driver, "dummy") == 0);
}

// While it lives, SDL's log lines go nowhere: some drivers announce themselves on the
// console when they open. The log function in place before (the host's own, in the
// plug-in) comes back afterwards.
class QuietSdlLog {
public:
    QuietSdlLog() {
        SDL_LogGetOutputFunction(&previous_, &previousData_);
        SDL_LogSetOutputFunction(&drop, nullptr);
    }
    ~QuietSdlLog() { SDL_LogSetOutputFunction(previous_, previousData_); }
    QuietSdlLog(const QuietSdlLog&) = delete;
    QuietSdlLog& operator=(const QuietSdlLog&) = delete;

private:
    static void drop(void*, int, SDL_LogPriority, const char*) {}
    SDL_LogOutputFunction previous_ = nullptr;
    void* previousData_ = nullptr;
};

}  // namespace orvex::platform::sdl
