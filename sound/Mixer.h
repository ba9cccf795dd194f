// Internal to sound/: the mix of up to kVoices sounds and one music source into the output.
//
// The game's thread starts and stops voices; the output's thread (or the headless capture,
// on the game's thread) renders. They share one small table of voices under a mutex that
// either side holds only to copy the table: rendering works on its own copy and writes the
// progress back, and allocates nothing.
#pragma once

#include <cstdint>
#include <mutex>

namespace orvex::mixing {

// Renders count interleaved stereo float frames of music; returns how many it filled
// (the rest it has zeroed).
using MusicSource = int (*)(void* source, float* frames, int count);

struct VoiceId {
    int slot = -1;
    std::uint32_t serial = 0;  // 0: no voice
};

class Mixer {
public:
    static constexpr int kVoices = 16;

    Mixer() = default;
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Starts stereo frames (not owned; they must outlive the voice) on a free voice, or on
    // the one started longest ago when all are busy. volume 0-100, pan -100 (left) to 100.
    VoiceId start(const float* frames, std::int64_t count, int volume, int pan, bool loop);
    void stop(VoiceId voice);
    bool isPlaying(VoiceId voice) const;
    // Stops every voice playing these frames.
    void stopAll(const float* frames);
    void stopEverything();

    // Gains, each 0-1: master applies to both, music to the music source, effects to voices.
    void setGains(float master, float music, float effects);
    // nullptr: no music.
    void setMusic(MusicSource source, void* context);
    // The music source is about to change what it plays (play, stop, a new song): what
    // was pulled from it ahead is dropped, so the change is heard from this instant.
    void musicChanges();

    // The output's callback.
    void render(float* out, int count);
    static void renderInto(void* mixer, float* out, int count) {
        static_cast<Mixer*>(mixer)->render(out, count);
    }

private:
    struct Voice {
        const float* frames = nullptr;
        std::int64_t count = 0;
        std::int64_t position = 0;
        float left = 0, right = 0;
        bool loop = false;
        bool active = false;
        std::uint32_t serial = 0;  // which start this is; grows with every start
    };
    struct Shared {
        Voice voices[kVoices];
        MusicSource music = nullptr;
        void* musicContext = nullptr;
        std::uint32_t musicTurn = 0;  // grows with every change of what the music plays
        float musicGain = 1.0f;
        float effectsGain = 1.0f;
    };

    void mixVoice(Voice& voice, float* out, int count, float gain) const;
    // Copies count frames of music, pulled from the source in whole blocks.
    void takeMusic(const Shared& now, float* out, int count);

    // The music is pulled in blocks of a fixed size, whatever pieces the output asks for,
    // so the song's samples never depend on when sounds happened to start; a new block
    // begins only when the music changes. Touched only by
    // rendering, which never runs twice at once.
    static constexpr int kMusicBlockFrames = 64;
    float musicBlock_[kMusicBlockFrames * 2] = {};
    int musicBlockUsed_ = kMusicBlockFrames;
    void* musicBlockContext_ = nullptr;
    std::uint32_t musicBlockTurn_ = 0;

    mutable std::mutex mutex_;
    Shared shared_;
    std::uint32_t lastSerial_ = 0;
};

}  // namespace orvex::mixing
