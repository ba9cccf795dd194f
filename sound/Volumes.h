// The game's volumes, each 0 (silent) to 100 (full), 100 until the game sets another:
// the master volume scales everything, the music volume the music player, the effects
// volume every Sound. Values outside 0-100 are taken as the nearest end.
#pragma once

namespace orvex {

void setMasterVolume(int percent);
void setMusicVolume(int percent);
void setEffectsVolume(int percent);
int masterVolume();
int musicVolume();
int effectsVolume();

}  // namespace orvex
