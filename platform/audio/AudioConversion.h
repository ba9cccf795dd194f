/// @file
/// Internal to platform/audio: samples of any rate, mono or stereo, converted to the
/// output's format (kAudioRate, stereo, float) a piece at a time, the position between
/// source frames carried from piece to piece so that the pitch never drifts (SDL's stream
/// converter rounds it at every piece). Cubic interpolation: clean for the usual rates up
/// to 48 kHz; above it nothing filters what the output cannot hold.
#pragma once

#include <string>

namespace orvex::platform {

struct AudioConversion;

// A conversion from interleaved float frames of channels (1 or 2) at rate (above 0).
AudioConversion* startAudioConversion(int channels, int rate);
void endAudioConversion(AudioConversion* conversion);
// Hands count frames of the source (at most kMaxPutFrames) to the conversion. Nothing is
// allocated while the frames held stay within that: the output's thread may put.
constexpr int kMaxPutFrames = 1024;
void putAudio(AudioConversion* conversion, const float* frames, int count);
// The source has ended: the frames up to its last become ready.
void finishAudioConversion(AudioConversion* conversion);
// Drops everything given and not yet taken, and starts afresh (after a finish too).
void clearAudioConversion(AudioConversion* conversion);
// Takes up to count converted frames; returns how many were ready.
int takeAudio(AudioConversion* conversion, float* frames, int count);

}  // namespace orvex::platform
