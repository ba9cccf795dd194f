// The plug-in's exported entry points: thin, null-safe calls into a Player.
#include "ModPlugInterface.h"

#include <algorithm>
#include <new>

#include "ParamText.h"
#include "Player.h"

// The handle given to the host. It holds its Player by value, so deleting it also closes the audio
// device and frees the module.
struct NpmodPlayer {
    explicit NpmodPlayer(const npmod32::PlayerOptions& options) : player(options) {}
    npmod32::Player player;
};

extern "C" {

NpmodPlayer* ModPlug_CreateEx(const char* params) {
    try {
        return new NpmodPlayer(npmod32::parseParamText(params));
    } catch (...) {  // no exception may cross into the host
        return nullptr;
    }
}

void ModPlug_Destroy(NpmodPlayer* player) { delete player; }

void ModPlug_SetWindow(NpmodPlayer* player, void* window) {
    if (player) player->player.setWindow(window);
}

int ModPlug_Load(NpmodPlayer* player, const char* fileName) {
    try {
        return player && player->player.load(fileName) ? 1 : 0;
    } catch (...) {  // out of memory for the file: refused like any unreadable one
        return 0;
    }
}

// Returns 0 until a module is loaded. The first successful call also settles the output, so host
// output must be chosen before it.
int ModPlug_Play(NpmodPlayer* player) { return player && player->player.play() ? 1 : 0; }

void ModPlug_Stop(NpmodPlayer* player) {
    if (player) player->player.stop();
}

void ModPlug_SetCurrentPosition(NpmodPlayer* player, std::int32_t position) {
    if (player) player->player.setPositionMs(position);
}

// Once host output is set, a further call with a positive rate returns 1 but keeps the first rate:
// 48000 then 44100 stays at 48000.
int ModPlug_SetHostOutput(NpmodPlayer* player, std::int32_t sampleRate) {
    return player && player->player.useHostOutput(sampleRate) ? 1 : 0;
}

std::int32_t ModPlug_Render(NpmodPlayer* player, float* frames, std::int32_t count) {
    if (!frames || count <= 0) return 0;
    if (!player) {
        // Two floats per stereo frame, so 512 frames clear 1024 floats; widening before doubling
        // keeps a large count from overflowing.
        std::fill(frames, frames + std::size_t(count) * 2, 0.0f);
        return 0;
    }
    return player->player.render(frames, count);
}

void ModPlug_SetVolume(NpmodPlayer* player, std::int32_t percent) {
    if (player) player->player.setVolume(percent);
}

}  // extern "C"
