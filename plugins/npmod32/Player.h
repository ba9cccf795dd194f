// One player of the plug-in: a decoded module, its playing state and its way out: the
// host's mix, an SDL audio device of its own or, on a machine without sound, a clock that
// keeps its time.
#pragma once

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

#include "ParamText.h"
#include "RenderBudget.h"

struct openmpt_module;

namespace npmod32 {

class Player {
public:
    explicit Player(const PlayerOptions& options);
    ~Player();

    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    void setWindow(void* window) { window_ = window; }
    // False, with the module before kept, for a missing, unreadable or unknown file.
    bool load(const char* fileName);
    bool play();
    void stop();
    void setPositionMs(std::int32_t position);
    // From now on the host pulls frames through render and no device is opened; refused
    // once a device of its own is open.
    bool useHostOutput(int sampleRate);
    // Fills count stereo frames; returns those of the song (the rest are silence).
    int render(float* frames, int count);
    void setVolume(int percent);

private:
    using Clock = std::chrono::steady_clock;

    enum class Output { NotOpened, Device, Silent, Host };

    static void audioCallback(void* self, Uint8* stream, int length);
    void openOutput();
    void goSilent();
    // Without a device: plays the module forward by the time gone since the last call.
    void catchUpSilently();
    void applyOptions(openmpt_module* module) const;
    // Counts a read that began at processor time `since` and made `frames` at `rate`; false
    // once the module costs more than it plays, when it stops with one line saying so.
    bool withinBudget(double since, std::size_t frames, int rate);

    PlayerOptions options_;
    void* window_ = nullptr;

    std::mutex mutex_;  // guards everything below against the audio thread
    openmpt_module* module_ = nullptr;
    bool playing_ = false;
    bool ended_ = false;
    Clock::time_point silentSince_{};
    std::string fileName_;  // of the module loaded, for the line that stops it
    RenderBudget budget_;   // over: the module stays silent until another is loaded
    std::atomic<float> gain_{1.0f};

    // Touched only on the host's thread.
    Output output_ = Output::NotOpened;
    bool audioInitialised_ = false;
    SDL_AudioDeviceID device_ = 0;
    int sampleRate_ = 48000;
};

}  // namespace npmod32
