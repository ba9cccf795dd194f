/// @file
/// Sound effects: a WAV or OGG Vorbis file in memory, played over the music on one of the mixer's
/// voices.
///
/// Sounds enter soundRegistry when they are made and leave it when they are destroyed; the
/// engine destroys those left at the end. A sound started during a frame is heard from that
/// frame on; several play at once, and when every voice is busy the one started longest
/// ago gives way.
#pragma once
#pragma GCC visibility push(default)

#include <cstdint>
#include <vector>

namespace orvex {

/// @addtogroup sound
/// @{

/// One playing of a sound. A default handle stands for nothing; stopping a handle whose
/// playing has ended (or given way) does nothing.
class SoundHandle {
public:
    SoundHandle() = default;
    /// Stops this playing; nothing when it has already ended.
    void stop();
    /// True while this playing is still heard.
    bool isPlaying() const;

private:
    friend class Sound;
    SoundHandle(int slot, std::uint32_t serial) : slot_(slot), serial_(serial) {}
    int slot_ = -1;
    std::uint32_t serial_ = 0;
};

/// A sound effect: a WAV or OGG Vorbis file held in memory, played on the mixer's voices. The
/// engine deletes sounds left at the end; a game may delete one earlier.
class Sound {
public:
    /// Loads the file, WAV (8- or 16-bit PCM) or OGG Vorbis as its content says whatever its
    /// name, mono or stereo, any rate, at most 32 MiB and 60 seconds, converted once to the
    /// output's format. A missing or malformed file: a line on standard error naming the
    /// file and the reason, then Exception "Unable to load sound file".
    explicit Sound(const char* fileName);
    /// Stops its playings and leaves soundRegistry. Throws if the sound is not in
    /// soundRegistry.
    virtual ~Sound() noexcept(false);
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    /// Plays from the start. volume 0-100, pan -100 (left) to 100 (right), 0 centred;
    /// loop: again and again until stopped.
    SoundHandle play(int volume = 100, int pan = 0, bool loop = false);
    /// Stops every playing of this sound.
    void stopAll();

    /// Length in frames of the output (48000 per second).
    std::int64_t frameCount() const { return std::int64_t(frames.size() / 2); }

private:
    std::vector<float> frames;  ///< interleaved stereo
};

/// @}

}  // namespace orvex
#pragma GCC visibility pop
