#include "AssetSet.h"

#include "BmpWriter.h"
#include "Sheets.h"
#include "Tune.h"

namespace orvex::assetgen {

AssetSet generateAssets() {
    return AssetSet{makeAsteroidSheet(), makeBlockSheet(), makeExplosionSheet(), makeSparkleSheet(),
                    makeShipSheet(),     makeTorpedoSheet(), makeFlamerSheet(),  composeTune()};
}

std::string writeAssets(const AssetSet& a, const std::string& folder) {
    const std::string base = folder + "/";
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
    return {};
}

}  // namespace orvex::assetgen
