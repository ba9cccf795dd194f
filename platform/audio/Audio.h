/// @file
/// Orvex platform layer: the sound output and sound files.
///
/// One output for the whole program: interleaved stereo float frames at kAudioRate, pulled
/// from one callback. On a real device the callback runs on the device's own thread; under
/// the headless driver's capture it runs on the game's thread, in step with the virtual
/// clock (see syncAudio).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::platform {

constexpr int kAudioRate = 48000;  // frames per second
constexpr int kAudioChannels = 2;  // left, right

// Fills count frames (count * kAudioChannels floats) of the output.
using AudioCallback = void (*)(void* user, float* frames, int count);

// Opens the output and starts pulling from the callback. false: there is no output (no
// sound device, or the system refused); lastErrorDetail() says why. Opening twice is
// refused; close first.
bool openAudio(AudioCallback callback, void* user);
// Stops the callback (a running one is waited for) and closes the output.
void closeAudio();
bool audioIsOpen();

// Called before every change to what the output plays (a sound starts or stops, a volume
// changes, the music is told to play): brings the output up to the present, so the change
// takes effect at this instant of the clock. The headless capture renders here up to the
// virtual clock; a real device needs nothing.
void syncAudio();

// While held, the callback is not running and will not start: the device's thread waits.
// For taking away what the callback reads (sample data, a music source); never held long.
void lockAudio();
void unlockAudio();

// The limits of a sound file, whatever its format: sounds are short and held whole in
// memory, so a file beyond these is a mistake, not an effect.
constexpr std::int64_t kMaxSoundFileBytes = std::int64_t(32) << 20;
constexpr int kMaxSoundSeconds = 60;

// Loads a sound file by its content, not its name: one that begins with an Ogg page
// ("OggS") by loadOgg, any other by loadWav. Same contract as theirs
// (platform/audio/SoundFiles.cpp).
bool loadSoundFile(const char* fileName, std::vector<float>* out, std::string* why);

// Loads a WAV file and converts it once to the output's format (kAudioRate, stereo, float),
// appending the frames to out. false: missing, unreadable or malformed; why holds the
// reason (without the file's name). Read by SDL's loader (platform/sdl/SdlWavLoading.cpp).
bool loadWav(const char* fileName, std::vector<float>* out, std::string* why);

// Loads an OGG Vorbis file (mono or stereo, any usual rate) and converts it once to the
// output's format, appending the frames to out; within kMaxSoundFileBytes and
// kMaxSoundSeconds. false as loadWav (platform/audio/OggVorbis.cpp).
bool loadOgg(const char* fileName, std::vector<float>* out, std::string* why);

// An OGG Vorbis file decoded as it is played, a piece at a time, into the output's format.
// Its compressed bytes are held in memory from the open on, so reading never touches the
// disk: it may run on the output's thread. One stream is used by one thread at a time.
struct OggStream;

// Opens an OGG Vorbis file for streaming (mono or stereo, any usual rate). nullptr: missing,
// unreadable or malformed; why holds the reason (without the file's name).
OggStream* openOggStream(const char* fileName, std::string* why);
void closeOggStream(OggStream* stream);
// Length and rate of the file itself: frames at sampleRate, before any conversion.
std::int64_t oggStreamFrames(const OggStream* stream);
int oggStreamRate(const OggStream* stream);
// Where the stream goes on from when it reaches its end, in frames of the file; -1: it
// ends there. Between loops the conversion runs on, so a loop has no seam of its own.
void setOggStreamLoop(OggStream* stream, std::int64_t loopStart);
// Goes back to the file's start, dropping what the conversion holds.
void rewindOggStream(OggStream* stream);
// Fills up to count frames of the output's format; returns how many. Fewer than count
// only at the end (or where damage in the file ends it), and 0 from then on.
int readOggStream(OggStream* stream, float* frames, int count);

}  // namespace orvex::platform
