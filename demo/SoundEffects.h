// The demo's sounds: what is heard when the ship fires, burns, switches weapons and when
// things blow up, and the keys that set the volumes (M, - and =, or the keypad's - and +).
#pragma once

namespace asteroids::effects {

constexpr int kMusicVolume = 70;
constexpr int kVolumeStep = 10;

// Loads the five sounds (the engine destroys them at the end) and sets the volumes.
void load();

void laserShot();
// Called for every flame particle; starts a burst only every few frames of firing.
void flameBurst();
// Where an explosion appears: its top-left corner in world units (it is 160 x 120 pixels).
void explosion(float worldX, float worldY);
void asteroidBreaks();
void weaponSwitched();

// M mutes and unmutes the music; - and = step the master volume. Once per key press.
void handleVolumeKeys();

}  // namespace asteroids::effects
