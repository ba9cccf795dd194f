// The plug-in's exported entry points: thin, null-safe calls into a Player.
#include "npmod32.h"

#include <new>

#include "ParamText.h"
#include "Player.h"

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

int ModPlug_Play(NpmodPlayer* player) { return player && player->player.play() ? 1 : 0; }

void ModPlug_Stop(NpmodPlayer* player) {
    if (player) player->player.stop();
}

void ModPlug_SetCurrentPosition(NpmodPlayer* player, std::int32_t position) {
    if (player) player->player.setPositionMs(position);
}

}  // extern "C"
