#include "music/ModPlayer.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "core/Exception.h"
#include "core/FailureReason.h"
#include "music/ModPlugInterface.h"
#include "platform/PrintableText.h"
#include "platform/audio/Audio.h"
#include "platform/platform.h"
#include "platform/system/AssetFiles.h"
#include "platform/system/Files.h"
#include "sound/Output.h"

namespace orvex {

bool ModPlayer::modPlayerExists = false;

// These pointers lead into the loaded library, so none may be called after it is freed. The
// constructor refuses a library that lacks a required one; the optional ones are filled in by
// joinTheMix.
struct ModPlayer::Plugin {
    ModPlugCreateExFn ModPlug_CreateEx = nullptr;
    ModPlugDestroyFn ModPlug_Destroy = nullptr;
    ModPlugSetWindowFn ModPlug_SetWindow = nullptr;
    ModPlugLoadFn ModPlug_Load = nullptr;
    ModPlugPlayFn ModPlug_Play = nullptr;
    ModPlugStopFn ModPlug_Stop = nullptr;
    ModPlugSetCurrentPositionFn ModPlug_SetCurrentPosition = nullptr;
    NpmodPlayer* player = nullptr;
    // Optional entry points (nullptr when the plug-in lacks them).
    ModPlugRenderFn ModPlug_Render = nullptr;
    ModPlugSetVolumeFn ModPlug_SetVolume = nullptr;
};

namespace {

template <typename Fn>
Fn lookUp(platform::Library* library, const char* name) {
    // The cast is unchecked: Fn must match the function's real signature, and a missing name has
    // to be caught by testing the result for null.
    return reinterpret_cast<Fn>(platform::getProcAddress(library, name));
}

// Unloads the library and throws: nothing of a half-made player survives.
[[noreturn]] void refuse(platform::Library* library, const char* message) {
    // A constructor that throws gets no destructor call, so the library has to be freed here.
    platform::freeLibrary(library);
    throw Exception(message);
}

}  // namespace

ModPlayer::ModPlayer() : plugin(std::make_unique<Plugin>()) {
    if (modPlayerExists) throw Exception("No more than 1 ModPlayer object is allowed at once");

    // Drops any earlier error detail, so the reason reported below belongs to this load.
    platform::clearErrorDetail();
    library = platform::loadLibrary("npmod32.dll");
    if (!library) {
        reportPlatformReason();
        throw Exception("Unable to load MOD player DLL (npmod32.dll)");
    }

    platform::raiseProcessPriority();

    plugin->ModPlug_CreateEx = lookUp<ModPlugCreateExFn>(library, "ModPlug_CreateEx");
    if (!plugin->ModPlug_CreateEx)
        refuse(library,
               "MOD player error - missing code in npmod32.dll - can't find ModPlug_CreateEx");

    // A missing entry point would be called through a null pointer later: refuse it now.
    plugin->ModPlug_Destroy = lookUp<ModPlugDestroyFn>(library, "ModPlug_Destroy");
    if (!plugin->ModPlug_Destroy)
        refuse(library,
               "MOD player error - missing code in npmod32.dll - can't find ModPlug_Destroy");
    plugin->ModPlug_SetWindow = lookUp<ModPlugSetWindowFn>(library, "ModPlug_SetWindow");
    if (!plugin->ModPlug_SetWindow)
        refuse(library,
               "MOD player error - missing code in npmod32.dll - can't find ModPlug_SetWindow");
    plugin->ModPlug_Load = lookUp<ModPlugLoadFn>(library, "ModPlug_Load");
    if (!plugin->ModPlug_Load)
        refuse(library, "MOD player error - missing code in npmod32.dll - can't find ModPlug_Load");
    plugin->ModPlug_Play = lookUp<ModPlugPlayFn>(library, "ModPlug_Play");
    if (!plugin->ModPlug_Play)
        refuse(library, "MOD player error - missing code in npmod32.dll - can't find ModPlug_Play");
    plugin->ModPlug_Stop = lookUp<ModPlugStopFn>(library, "ModPlug_Stop");
    if (!plugin->ModPlug_Stop)
        refuse(library, "MOD player error - missing code in npmod32.dll - can't find ModPlug_Stop");
    plugin->ModPlug_SetCurrentPosition =
        lookUp<ModPlugSetCurrentPositionFn>(library, "ModPlug_SetCurrentPosition");
    if (!plugin->ModPlug_SetCurrentPosition)
        refuse(library,
               "MOD player error - missing code in npmod32.dll - can't find "
               "ModPlug_SetCurrentPosition");

    // Read as pairs: hidden is true, controls is none and loop is true, so the song repeats until
    // it is stopped.
    plugin->player = plugin->ModPlug_CreateEx("hidden|true|controls|none|loop|true");
    if (!plugin->player)
        refuse(library, "MOD player error - npmod32.dll could not create a player");

    playbackWindow =
        platform::createWindow("STATIC", "MOD Playback", platform::kWsPopup | platform::kWsVisible,
                               platform::kCwUseDefault, platform::kCwUseDefault,
                               platform::kCwUseDefault, platform::kCwUseDefault);
    plugin->ModPlug_SetWindow(plugin->player, playbackWindow);
    // Done before anything can be played, because the plug-in refuses host output once it has
    // opened a device of its own.
    joinTheMix();

    // Set last: a constructor that throws earlier leaves the flag false, and another attempt is
    // still allowed.
    modPlayerExists = true;
    loaded = false;
}

// The order matters. The callbacks hold this object and call into the plug-in, so they are
// detached before the player is destroyed, and the library is freed after the last call into it.
ModPlayer::~ModPlayer() {
    stop();
    leaveTheMix();
    plugin->ModPlug_Destroy(plugin->player);
    if (playbackWindow) platform::destroyWindow(playbackWindow);
    platform::freeLibrary(library);
    modPlayerExists = false;
}

void ModPlayer::joinTheMix() {
    const auto setHostOutput = lookUp<ModPlugSetHostOutputFn>(library, "ModPlug_SetHostOutput");
    plugin->ModPlug_Render = lookUp<ModPlugRenderFn>(library, "ModPlug_Render");
    plugin->ModPlug_SetVolume = lookUp<ModPlugSetVolumeFn>(library, "ModPlug_SetVolume");
    if (setHostOutput && plugin->ModPlug_Render &&
        setHostOutput(plugin->player, platform::kAudioRate) != 0) {
        mixedByEngine = true;
        mixing::useOutput();
        mixing::takeMusic(&ModPlayer::renderMusic, this, &ModPlayer::yieldMusic);
    } else if (plugin->ModPlug_SetVolume) {
        mixing::setMusicGainListener(&ModPlayer::takeVolume, this);
    }
}

void ModPlayer::leaveTheMix() {
    mixing::releaseMusic(this);  // and the output's thread is out of the plug-in
    if (!mixedByEngine && plugin->ModPlug_SetVolume) mixing::setMusicGainListener(nullptr, nullptr);
    mixedByEngine = false;
}

// Does nothing when the plug-in plays on its own device, as the engine's output then holds none of
// its music.
void ModPlayer::beforeChange() const {
    if (!mixedByEngine) return;
    mixing::beforeChange();
    mixing::mixer().musicChanges();
}

// Static because the mixer takes a plain function and a pointer; self is the ModPlayer given to
// setMusic. It runs on the audio thread and returns the frames of song rendered, which may be
// fewer than count.
int ModPlayer::renderMusic(void* self, float* frames, int count) {
    const ModPlayer& music = *static_cast<const ModPlayer*>(self);
    return music.plugin->ModPlug_Render(music.plugin->player, frames, count);
}

void ModPlayer::yieldMusic(void* self) { static_cast<ModPlayer*>(self)->stop(); }

void ModPlayer::takeVolume(void* self, float gain) {
    const ModPlayer& music = *static_cast<const ModPlayer*>(self);
    // Turns a gain into the plug-in's percent, rounding to the nearest: 0.5 gives 50, and 0.996
    // gives 100 where truncation would give 99.
    music.plugin->ModPlug_SetVolume(music.plugin->player, std::int32_t(std::lround(gain * 100.0f)));
}

// Far above any real module (the largest are tens of megabytes): the plug-in reads the
// whole file into memory, so a file of gigabytes is refused before anything is read.
constexpr std::uint64_t kMaxModuleBytes = 256u << 20;

void ModPlayer::load(const char* fileName) {
    // The plug-in is handed the file as found: from the working folder or beside the program.
    std::string path, reason;
    // A null name fails before the search, so it is reported with an empty reason.
    if (!fileName || !platform::findAssetFile(fileName, &path, &reason)) {
        reportReason(reason);
        throw Exception("Unable to load MOD file");
    }
    // The plug-in opens the file itself: only a regular file within the limit is handed
    // to it, since a FIFO would block its open and a device would never end.
    const std::string refused = platform::refusedFileReason(path, kMaxModuleBytes, "a module");
    // An empty string means the file is accepted. The limit works out at 256 * 1,048,576 =
    // 268,435,456 bytes.
    if (!refused.empty()) {
        reportReason(platform::printable(path) + ": " + refused);
        throw Exception("Unable to load MOD file");
    }
    beforeChange();
    // On failure the plug-in keeps its previous module and loaded is left as it was, so an earlier
    // song can still be played.
    if (plugin->ModPlug_Load(plugin->player, path.c_str()) == 0) {
        reportReason(platform::printable(path) + ": the MOD player could not read it as a module");
        throw Exception("Unable to load MOD file");
    }
    plugin->ModPlug_SetCurrentPosition(plugin->player, 0);
    loaded = true;
}

void ModPlayer::play() {
    if (!loaded) throw Exception("Unable to start MOD playback - No MOD file is loaded!");
    // A music track playing in the mix stops; a player on a device of its own silences it.
    mixing::takeMusic(mixedByEngine ? &ModPlayer::renderMusic : nullptr, this,
                      &ModPlayer::yieldMusic);
    beforeChange();
    if (plugin->ModPlug_Play(plugin->player) == 0) throw Exception("Unable to start MOD playback");
}

// Needs no loaded module, which lets the destructor call it in any state. loaded is untouched, so
// play can follow without another load.
void ModPlayer::stop() {
    beforeChange();
    plugin->ModPlug_Stop(plugin->player);
}

}  // namespace orvex
