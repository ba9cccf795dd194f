/// @file
/// The game's volumes, each 0 (silent) to 100 (full), 100 until the game sets another:
/// the master volume scales everything, the music volume the music player, the effects
/// volume every Sound. Values outside 0-100 are taken as the nearest end.
#pragma once
#pragma GCC visibility push(default)

namespace orvex {

/// @addtogroup sound
/// @{

/// Sets the master volume, 0-100.
void setMasterVolume(int percent);
/// Sets the music's volume, 0-100.
void setMusicVolume(int percent);
/// Sets the sound effects' volume, 0-100.
void setEffectsVolume(int percent);
/// The master volume, 0-100.
int masterVolume();
/// The music's volume, 0-100.
int musicVolume();
/// The sound effects' volume, 0-100.
int effectsVolume();

/// @}

}  // namespace orvex
#pragma GCC visibility pop
