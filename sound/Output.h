// Internal to the engine: the one mixer of the program and the sound output it plays on,
// shared by the sounds and the music player.
#pragma once

#include "sound/Mixer.h"

namespace orvex::mixing {

Mixer& mixer();

// Opens the output on first use (a sound plays, the music player joins the mix). A
// machine without sound gets one line on standard error, once, and silence.
void useOutput();

// Call before every change to what is heard (a sound starts or stops, a volume changes,
// the music is told to play): brings the output up to the present, so the change takes
// effect now. Never call while holding anything the output's callback takes.
void beforeChange();

// Returns once no render that began before the call is still running: after it, data
// taken away from the mixer is no longer read.
void waitForRenders();

// Closes the output (at the program's end; a later change opens it again).
void closeOutput();

// The mix's music belongs to one player at a time (a ModPlayer or a MusicTrack). A player
// that takes it is heard from this instant, and the one that held it is told to stop
// through its yield (on the game's thread, the output brought up to now). Taking it again
// while holding it changes nothing; a source of nullptr holds the music silently (a player
// that plays on a device of its own).
using MusicYield = void (*)(void* context);
void takeMusic(MusicSource source, void* context, MusicYield yield);
// Gives the music up when this context holds it (nothing otherwise), and returns once no
// render is still in its source.
void releaseMusic(void* context);

// Told the product of the master and music volumes (0-1) whenever either changes, for a
// music player that plays on a device of its own. nullptr: nobody listens.
using MusicGainListener = void (*)(void* context, float gain);
void setMusicGainListener(MusicGainListener listener, void* context);
// Tells the listener (the volumes call it).
void musicGainChanged(float gain);

}  // namespace orvex::mixing
