/// @file
/// A music track: an OGG Vorbis file streamed through the engine's sound output, decoded as
/// it plays, mixed with the sounds under the music volume (0 mutes it and it plays on in
/// silence, keeping its time). It belongs to whoever creates it; several may exist, and the
/// mix plays one music at a time: playing a track stops the ModPlayer or the other track
/// that was playing, and playing the ModPlayer stops the track.
#pragma once
#pragma GCC visibility push(default)

#include <atomic>
#include <cstdint>
#include <memory>

namespace orvex {

/// @cond
namespace platform {
struct OggStream;
}  // namespace platform
/// @endcond

/// @addtogroup sound
/// @{

/// Background music streamed from an OGG Vorbis file (mono or stereo, 8-192 kHz), looping
/// by default, optionally back to a loop point instead of the start.
class MusicTrack {
public:
    /// Opens the file (found like the game's pictures: from the working folder, then beside
    /// the program) and reads its headers; nothing is decoded ahead. A missing or malformed
    /// file: a line on standard error naming the file and the reason, then Exception
    /// "Unable to load music track".
    explicit MusicTrack(const char* fileName);
    /// Stops the track and closes its file.
    ~MusicTrack();
    MusicTrack(const MusicTrack&) = delete;
    MusicTrack& operator=(const MusicTrack&) = delete;

    /// Plays from the start, heard from this instant. loop: at the end the track goes on
    /// from its loop point (the start unless setLoopPoint said otherwise), until stopped.
    void play(bool loop = true);
    /// Stops playing; play() starts from the start again. Nothing when it is not playing.
    void stop();
    /// True from play() until stop(), or until a track that does not loop has ended.
    bool isPlaying() const;

    /// Where a loop goes back to, in sample frames of the file at its own rate (frame
    /// 44100 is one second into a 44.1 kHz file); 0, the start, unless set. Takes effect at
    /// the next end of the track. Throws Exception when frame is not within the track.
    void setLoopPoint(std::int64_t frame);
    /// The same in seconds from the start (rounded to the nearest frame).
    void setLoopPointSeconds(double seconds);

    /// Length in sample frames of the file at its own rate.
    std::int64_t frameCount() const;
    /// The file's own rate, in frames per second (the mix converts it to 48000).
    int sampleRate() const;

private:
    /// What the output's thread reads while the track is in the mix.
    struct Stream {
        platform::OggStream* ogg = nullptr;
        std::atomic<bool> playing{false};
    };
    std::unique_ptr<Stream> stream;
    std::int64_t loopPoint = 0;
    bool looping = true;

    /// Brings the output up to now and keeps its thread out of the stream while a change
    /// is made.
    template <typename Change>
    void change(Change&& doIt);
    static int renderMusic(void* self, float* frames, int count);
    static void yieldMusic(void* self);
};

/// @}

}  // namespace orvex
#pragma GCC visibility pop
