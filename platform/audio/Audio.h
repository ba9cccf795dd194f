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

// Loads a WAV file and converts it once to the output's format (kAudioRate, stereo, float),
// appending the frames to out. false: missing, unreadable or malformed; why holds the
// reason (without the file's name). Read by SDL's loader (platform/sdl/SdlWavLoading.cpp).
bool loadWav(const char* fileName, std::vector<float>* out, std::string* why);

}  // namespace orvex::platform
