// SDL's audio device as the sound output: float stereo at the output's rate, the callback
// on SDL's audio thread. SDL converts when the device itself wants another format.
#include <SDL.h>

#include <string>

#include "platform/DiagnosticsImpl.h"
#include "platform/audio/AudioDriver.h"
#include "platform/sdl/SdlQuiet.h"

namespace orvex::platform {

namespace {

// About 10.7 ms at 48 kHz: a sound started now is heard no later than one buffer on.
constexpr Uint16 kDeviceBufferFrames = 512;

struct SdlAudioState {
    SDL_AudioDeviceID device = 0;
    AudioCallback callback = nullptr;
    void* user = nullptr;
};

SdlAudioState& state() {
    static auto* s = new SdlAudioState;
    return *s;
}

void pull(void* user, Uint8* stream, int length) {
    const SdlAudioState& s = *static_cast<SdlAudioState*>(user);
    s.callback(s.user, reinterpret_cast<float*>(stream),
               length / int(sizeof(float) * kAudioChannels));
}

bool refuse(const std::string& why) {
    setErrorDetail(why);
    return false;
}

bool open(AudioCallback callback, void* user) {
    SdlAudioState& s = state();
    sdl::QuietSdlLog quiet;
    // The engine catches SIGINT and SIGTERM itself (StopSignals.h): SDL must not.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return refuse(std::string("SDL audio could not start: ") + SDL_GetError());
    // With no device listed, opening one would only make the system's sound library print
    // complaints of its own.
    if (SDL_GetNumAudioDevices(0) <= 0 && !sdl::isStandInAudioDriver(SDL_GetCurrentAudioDriver())) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return refuse("no sound device is listed");
    }
    s.callback = callback;
    s.user = user;
    SDL_AudioSpec wanted{};
    wanted.freq = kAudioRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = kAudioChannels;
    wanted.samples = kDeviceBufferFrames;
    wanted.callback = &pull;
    wanted.userdata = &s;
    // No changes allowed: SDL converts to whatever the device takes.
    s.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (s.device == 0) {
        const std::string why =
            std::string("the sound device could not be opened: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return refuse(why);
    }
    SDL_PauseAudioDevice(s.device, 0);
    return true;
}

void close() {
    SdlAudioState& s = state();
    if (s.device == 0) return;
    SDL_CloseAudioDevice(s.device);  // waits for the audio thread
    s.device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void sync() {}

void lock() {
    if (state().device) SDL_LockAudioDevice(state().device);
}

void unlock() {
    if (state().device) SDL_UnlockAudioDevice(state().device);
}

constexpr AudioDriver kSdlAudio = {"sdl", open, close, sync, lock, unlock};

}  // namespace

const AudioDriver& sdlAudioDriver() { return kSdlAudio; }

}  // namespace orvex::platform
