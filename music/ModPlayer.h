/// @file
/// Background music: drives the npmod32 plug-in, loaded at run time, to play one MOD file.
/// At most one ModPlayer exists at a time; it belongs to whoever creates it.
///
/// A plug-in that can render for its host plays through the engine's sound output, mixed
/// with the sounds under the music volume; one that cannot plays on a device of its own,
/// told the music volume when it can take one. The mix has one music at a time: playing a
/// MusicTrack stops the ModPlayer, and playing the ModPlayer stops the track.
#pragma once
#pragma GCC visibility push(default)

#include <memory>

namespace orvex {

/// @cond
namespace platform {
class Library;
class Window;
}  // namespace platform
/// @endcond

/// @addtogroup sound
/// @{

/// Background music: plays one MOD file on a loop through the npmod32 plug-in.
/// At most one exists at a time; it belongs to whoever creates it (no registry).
class ModPlayer {
public:
    /// Loads "npmod32.dll" and creates its player. Throws Exception on failure.
    ModPlayer();
    /// Stops and destroys the player, destroys its window, unloads the library.
    ~ModPlayer();

    ModPlayer(const ModPlayer&) = delete;
    ModPlayer& operator=(const ModPlayer&) = delete;

    /// Loads a MOD file and rewinds to its start. Throws when the plug-in refuses the file.
    void load(const char* fileName);
    /// Starts the loaded file. Throws when nothing is loaded or the plug-in refuses.
    void play();
    /// Stops playback; what is loaded stays loaded. Never throws.
    void stop();

    /// True once a load() has succeeded.
    bool isLoaded() const { return loaded; }

    /// True from the end of a successful construction to the end of the destructor.
    static bool modPlayerExists;

private:
    bool loaded = false;
    platform::Library* library = nullptr;
    /// The plug-in's entry points and its player, typed by the plug-in's interface, which
    /// games never see (music/ModPlugInterface.h).
    struct Plugin;
    std::unique_ptr<Plugin> plugin;
    platform::Window* playbackWindow = nullptr;

    bool mixedByEngine = false;  ///< the player renders into the engine's output

    void joinTheMix();
    void leaveTheMix();
    /// Brings the output up to now before the plug-in changes what it plays.
    void beforeChange() const;
    static int renderMusic(void* self, float* frames, int count);
    static void takeVolume(void* self, float gain);
    /// A music track has taken the mix's music: this player stops.
    static void yieldMusic(void* self);
};

/// @}

}  // namespace orvex
#pragma GCC visibility pop
