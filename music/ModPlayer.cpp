#include "music/ModPlayer.h"

#include <cmath>

#include "core/Exception.h"
#include "platform/Audio.h"
#include "platform/platform.h"
#include "sound/Output.h"

namespace orvex {

bool ModPlayer::modPlayerExists = false;

namespace {

template <typename Fn>
Fn lookUp(platform::Library* library, const char* name) {
    return reinterpret_cast<Fn>(platform::getProcAddress(library, name));
}

// Unloads the library and throws: nothing of a half-made player survives.
[[noreturn]] void refuse(platform::Library* library, const char* message) {
    platform::freeLibrary(library);
    throw Exception(message);
}

}  // namespace

ModPlayer::ModPlayer() {
    if (modPlayerExists) throw Exception("No more than 1 ModPlayer object is allowed at once");

    library = platform::loadLibrary("npmod32.dll");
    if (!library) throw Exception("Unable to load MOD player DLL (npmod32.dll)");

    platform::raiseProcessPriority();

    ModPlug_CreateEx = lookUp<ModPlugCreateExFn>(library, "ModPlug_CreateEx");
    if (!ModPlug_CreateEx)
        refuse(library,
               "MOD player error - missing code in npmod32.dll - can't find ModPlug_CreateEx");

    // A missing entry point would be called through a null pointer later: refuse it now.
    ModPlug_Destroy = lookUp<ModPlugDestroyFn>(library, "ModPlug_Destroy");
    if (!ModPlug_Destroy)
        refuse(library,
               "MOD player error - missing code in npmod32.dll - can't find ModPlug_Destroy");
    ModPlug_SetWindow = lookUp<ModPlugSetWindowFn>(library, "ModPlug_SetWindow");
    if (!ModPlug_SetWindow)
        refuse(library,
               "MOD player error - missing code in npmod32.dll - can't find ModPlug_SetWindow");
    ModPlug_Load = lookUp<ModPlugLoadFn>(library, "ModPlug_Load");
    if (!ModPlug_Load)
        refuse(library, "MOD player error - missing code in npmod32.dll - can't find ModPlug_Load");
    ModPlug_Play = lookUp<ModPlugPlayFn>(library, "ModPlug_Play");
    if (!ModPlug_Play)
        refuse(library, "MOD player error - missing code in npmod32.dll - can't find ModPlug_Play");
    ModPlug_Stop = lookUp<ModPlugStopFn>(library, "ModPlug_Stop");
    if (!ModPlug_Stop)
        refuse(library, "MOD player error - missing code in npmod32.dll - can't find ModPlug_Stop");
    ModPlug_SetCurrentPosition =
        lookUp<ModPlugSetCurrentPositionFn>(library, "ModPlug_SetCurrentPosition");
    if (!ModPlug_SetCurrentPosition)
        refuse(library,
               "MOD player error - missing code in npmod32.dll - can't find "
               "ModPlug_SetCurrentPosition");

    player = ModPlug_CreateEx("hidden|true|controls|none|loop|true");
    if (!player) refuse(library, "MOD player error - npmod32.dll could not create a player");

    playbackWindow =
        platform::createWindow("STATIC", "MOD Playback", platform::kWsPopup | platform::kWsVisible,
                               platform::kCwUseDefault, platform::kCwUseDefault,
                               platform::kCwUseDefault, platform::kCwUseDefault);
    ModPlug_SetWindow(player, playbackWindow);
    joinTheMix();

    modPlayerExists = true;
    loaded = false;
}

ModPlayer::~ModPlayer() {
    stop();
    leaveTheMix();
    ModPlug_Destroy(player);
    if (playbackWindow) platform::destroyWindow(playbackWindow);
    platform::freeLibrary(library);
    modPlayerExists = false;
}

void ModPlayer::joinTheMix() {
    const auto setHostOutput = lookUp<ModPlugSetHostOutputFn>(library, "ModPlug_SetHostOutput");
    ModPlug_Render = lookUp<ModPlugRenderFn>(library, "ModPlug_Render");
    ModPlug_SetVolume = lookUp<ModPlugSetVolumeFn>(library, "ModPlug_SetVolume");
    if (setHostOutput && ModPlug_Render && setHostOutput(player, platform::kAudioRate) != 0) {
        mixedByEngine = true;
        mixing::useOutput();
        mixing::beforeChange();
        mixing::mixer().setMusic(&ModPlayer::renderMusic, this);
    } else if (ModPlug_SetVolume) {
        mixing::setMusicGainListener(&ModPlayer::takeVolume, this);
    }
}

void ModPlayer::leaveTheMix() {
    if (mixedByEngine) {
        mixing::beforeChange();
        mixing::mixer().setMusic(nullptr, nullptr);
        mixing::waitForRenders();  // the output's thread is out of the plug-in
        mixedByEngine = false;
    } else if (ModPlug_SetVolume) {
        mixing::setMusicGainListener(nullptr, nullptr);
    }
}

void ModPlayer::beforeChange() const {
    if (mixedByEngine) mixing::beforeChange();
}

int ModPlayer::renderMusic(void* self, float* frames, int count) {
    const ModPlayer& music = *static_cast<const ModPlayer*>(self);
    return music.ModPlug_Render(music.player, frames, count);
}

void ModPlayer::takeVolume(void* self, float gain) {
    const ModPlayer& music = *static_cast<const ModPlayer*>(self);
    music.ModPlug_SetVolume(music.player, std::int32_t(std::lround(gain * 100.0f)));
}

void ModPlayer::load(const char* fileName) {
    beforeChange();
    if (ModPlug_Load(player, fileName) == 0) throw Exception("Unable to load MOD file");
    ModPlug_SetCurrentPosition(player, 0);
    loaded = true;
}

void ModPlayer::play() {
    if (!loaded) throw Exception("Unable to start MOD playback - No MOD file is loaded!");
    beforeChange();
    if (ModPlug_Play(player) == 0) throw Exception("Unable to start MOD playback");
}

void ModPlayer::stop() {
    beforeChange();
    ModPlug_Stop(player);
}

}  // namespace orvex
