/*
 * Builds the demo's pictures, music, sound effects and level in memory, then writes them to disk
 * as separate files. Three sheets are drawn on threads of their own while the calling thread makes
 * most of the rest, and the results meet in one AssetSet. Writing takes that set read-only and
 * goes file by file, stopping at the first failure, so files written earlier stay in the folder.
 */
#include "AssetSet.h"

#include <future>

#include "BmpWriter.h"
#include "Sheets.h"
#include "Tune.h"

namespace orvex::assetgen {

AssetSet generateAssets() {
    // The sheets share nothing, so they are drawn side by side; each is deterministic.
    auto asteroids = std::async(std::launch::async, makeAsteroidSheet);
    auto explosion = std::async(std::launch::async, makeExplosionSheet);
    auto ship = std::async(std::launch::async, makeShipSheet);
    Image blocks = makeBlockSheet(), sparkle = makeSparkleSheet(), torpedo = makeTorpedoSheet(),
          flamer = makeFlamerSheet();
    Module tune = composeTune();
    Effects effects = makeEffects();
    // Each get() waits for its thread and rethrows what the drawing threw. The values are matched
    // by position, so they must follow the member order of AssetSet; two swapped images would
    // still compile.
    return AssetSet{asteroids.get(),    std::move(blocks),  explosion.get(),   std::move(sparkle),
                    ship.get(),         std::move(torpedo), std::move(flamer), std::move(tune),
                    std::move(effects), makeSkylarkLevel()};
}

std::string writeAssets(const AssetSet& a, const std::string& folder) {
    const std::string base = folder + "/";
    // The only sheet with a palette, so it can't join the table of 24-bit ones below.
    if (!writeBmp8(base + "Asteroids.bmp", a.asteroids)) return base + "Asteroids.bmp";
    const struct {
        const char* name;
        const Image* image;
    } sheets[] = {{"RainBlocks.bmp", &a.blocks}, {"BigExplosion.bmp", &a.explosion},
                  {"Sparkle64.bmp", &a.sparkle}, {"VornShip.bmp", &a.ship},
                  {"Torpedo.bmp", &a.torpedo},   {"Flamer.bmp", &a.flamer}};
    for (const auto& s : sheets)
        if (!writeBmp24(base + s.name, *s.image)) return base + s.name;
    if (!writeModule(base + "PX.mod", a.tune)) return base + "PX.mod";
    const struct {
        const char* name;
        const Pcm* sound;
    } sounds[] = {{"Laser.wav", &a.effects.laser},
                  {"Flame.wav", &a.effects.flame},
                  {"Explosion.wav", &a.effects.explosion},
                  {"AsteroidBreak.wav", &a.effects.breaking},
                  {"WeaponSwitch.wav", &a.effects.weaponSwitch}};
    for (const auto& s : sounds)
        if (!writeWav(base + s.name, *s.sound)) return base + s.name;
    return writeSkylarkLevel(a.skylark, folder);
}

}  // namespace orvex::assetgen
