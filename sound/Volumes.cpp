/*
 * Keeps the three volumes as percentages and, when one really changes, passes them as 0-1 gains to
 * the mixer and to the music gain listener.
 */
#include "sound/Volumes.h"

#include <algorithm>

#include "sound/Output.h"

namespace orvex {

namespace {

// Constant-initialised: a game may set volumes from its constructor.
int master = 100;
int music = 100;
int effects = 100;

void apply() {
    mixing::beforeChange();
    mixing::mixer().setGains(float(master) / 100.0f, float(music) / 100.0f,
                             float(effects) / 100.0f);
    mixing::musicGainChanged(float(master) * float(music) / 10000.0f);
}

void set(int* volume, int percent) {
    const int value = std::clamp(percent, 0, 100);
    // Compared after clamping, so asking for 130 while at 100 changes nothing and skips apply.
    if (*volume == value) return;
    *volume = value;
    apply();
}

}  // namespace

void setMasterVolume(int percent) { set(&master, percent); }
void setMusicVolume(int percent) { set(&music, percent); }
void setEffectsVolume(int percent) { set(&effects, percent); }
int masterVolume() { return master; }
int musicVolume() { return music; }
int effectsVolume() { return effects; }

}  // namespace orvex
