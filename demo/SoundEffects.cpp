#include "SoundEffects.h"

#include <algorithm>

#include "orvex.h"

using namespace orvex;

namespace asteroids::effects {

namespace {

// Keys of the volume controls.
constexpr std::uint8_t kMinus = keys::Minus, kEquals = keys::Equals, kM = keys::M;
constexpr std::uint8_t kPadMinus = keys::NumpadMinus, kPadPlus = keys::NumpadPlus;
// A flame burst lasts about 20 frames; a new one every 9 keeps the roar continuous
// without piling up a start for every particle.
constexpr std::uint32_t kFramesBetweenBursts = 9;

struct Sounds {
    Sound* laser = nullptr;
    Sound* flame = nullptr;
    Sound* explosion = nullptr;
    Sound* breaking = nullptr;
    Sound* weaponSwitch = nullptr;
    std::uint32_t lastBurstFrame = 0;
    bool burstYet = false;
    int musicBeforeMute = kMusicVolume;
    bool held[256] = {};
};

Sounds sounds;

// True in the frame in which the key goes down.
bool pressed(std::uint8_t key) {
    const bool down = keyDown(key);
    const bool fresh = down && !sounds.held[key];
    sounds.held[key] = down;
    return fresh;
}

// -60 (left) to 60 (right) from where a point of the world lies on the screen.
int panAt(float worldX) {
    const std::int32_t x = worldToScreenX(worldX, false);
    return std::clamp((x - screenWidth / 2) * 60 / std::max(1, screenWidth / 2), -60, 60);
}

}  // namespace

void load() {
    sounds = Sounds{};
    sounds.laser = new Sound("Laser.wav");
    sounds.flame = new Sound("Flame.wav");
    sounds.explosion = new Sound("Explosion.wav");
    sounds.breaking = new Sound("AsteroidBreak.wav");
    sounds.weaponSwitch = new Sound("WeaponSwitch.wav");
    setMusicVolume(kMusicVolume);
}

void laserShot() {
    if (sounds.laser) sounds.laser->play(80);
}

void flameBurst() {
    if (!sounds.flame) return;
    if (sounds.burstYet && frameCount - sounds.lastBurstFrame < kFramesBetweenBursts) return;
    sounds.flame->play(90);
    sounds.lastBurstFrame = frameCount;
    sounds.burstYet = true;
}

void explosion(float worldX, float) {
    if (sounds.explosion) sounds.explosion->play(75, panAt(worldX + 80.0f));
}

void asteroidBreaks() {
    if (sounds.breaking) sounds.breaking->play(85);
}

void weaponSwitched() {
    if (sounds.weaponSwitch) sounds.weaponSwitch->play(70);
}

void handleVolumeKeys() {
    if (pressed(kM)) {
        if (musicVolume() > 0) {
            sounds.musicBeforeMute = musicVolume();
            setMusicVolume(0);
        } else {
            setMusicVolume(sounds.musicBeforeMute);
        }
    }
    // Each key's state is read every frame, so both of a pair are asked before either
    // answer is used (a short-circuit would leave the second key's state a frame behind).
    const bool minus = pressed(kMinus), padMinus = pressed(kPadMinus);
    const bool equals = pressed(kEquals), padPlus = pressed(kPadPlus);
    const bool quieter = minus || padMinus;
    const bool louder = equals || padPlus;
    if (quieter) setMasterVolume(masterVolume() - kVolumeStep);
    if (louder) setMasterVolume(masterVolume() + kVolumeStep);
}

}  // namespace asteroids::effects
