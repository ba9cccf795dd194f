// The binary interface of the MOD player plug-in (npmod32), as the engine defines it: the
// seven entry points ModPlayer looks up by name, three optional ones for a host that
// mixes, and the function pointer types it calls them through. The plug-in includes this
// header to build against it. Private to the engine: games see ModPlayer only.
//
// A player is an opaque handle made by ModPlug_CreateEx. Results of ModPlug_Load and
// ModPlug_Play are non-zero on success. Every entry point ignores a null player.
#pragma once

#include <cstdint>

#if defined(NPMOD32_BUILDING)
#define NPMOD32_EXPORT __attribute__((visibility("default")))
#else
#define NPMOD32_EXPORT
#endif

extern "C" {

// An opaque player instance.
typedef struct NpmodPlayer NpmodPlayer;

// params: name|value pairs separated by '|' ("loop|true" repeats the song for ever;
// "hidden" and "controls" are accepted). Returns nullptr when no player can be made.
NPMOD32_EXPORT NpmodPlayer* ModPlug_CreateEx(const char* params);
NPMOD32_EXPORT void ModPlug_Destroy(NpmodPlayer* player);
// The host's window for the player; nothing is drawn into it.
NPMOD32_EXPORT void ModPlug_SetWindow(NpmodPlayer* player, void* window);
// Loads a module file. On failure returns 0 and keeps the module loaded before.
NPMOD32_EXPORT int ModPlug_Load(NpmodPlayer* player, const char* fileName);
NPMOD32_EXPORT int ModPlug_Play(NpmodPlayer* player);
NPMOD32_EXPORT void ModPlug_Stop(NpmodPlayer* player);
// Position in milliseconds from the start of the song; 0 is the start.
NPMOD32_EXPORT void ModPlug_SetCurrentPosition(NpmodPlayer* player, std::int32_t position);

// Optional entry points, for a host that mixes the music into an output of its own. A
// host looks them up and uses them when present; without them a player plays on a device
// of its own, as before.
//
// Makes the host the player's way out: from then on the player opens no device and
// renders only when the host asks, at this rate (frames per second). Non-zero when
// accepted; refused once the player has opened a device of its own.
NPMOD32_EXPORT int ModPlug_SetHostOutput(NpmodPlayer* player, std::int32_t sampleRate);
// Fills count frames of interleaved stereo floats: the song while it plays, silence
// otherwise. Returns the frames of song it rendered. Called on the host's audio thread.
NPMOD32_EXPORT std::int32_t ModPlug_Render(NpmodPlayer* player, float* frames, std::int32_t count);
// The player's own volume, 0 (silent) to 100 (the default), on whatever way out it plays.
NPMOD32_EXPORT void ModPlug_SetVolume(NpmodPlayer* player, std::int32_t percent);

typedef NpmodPlayer* (*ModPlugCreateExFn)(const char* params);
typedef void (*ModPlugDestroyFn)(NpmodPlayer* player);
typedef void (*ModPlugSetWindowFn)(NpmodPlayer* player, void* window);
typedef int (*ModPlugLoadFn)(NpmodPlayer* player, const char* fileName);
typedef int (*ModPlugPlayFn)(NpmodPlayer* player);
typedef void (*ModPlugStopFn)(NpmodPlayer* player);
typedef void (*ModPlugSetCurrentPositionFn)(NpmodPlayer* player, std::int32_t position);
typedef int (*ModPlugSetHostOutputFn)(NpmodPlayer* player, std::int32_t sampleRate);
typedef std::int32_t (*ModPlugRenderFn)(NpmodPlayer* player, float* frames, std::int32_t count);
typedef void (*ModPlugSetVolumeFn)(NpmodPlayer* player, std::int32_t percent);

}  // extern "C"
