// The generator itself: the same bytes on every run, and a clear failure on bad use.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "BmpReader.h"

using namespace assettest;

namespace {

const char* const kFiles[] = {
    "Asteroids.bmp",    "RainBlocks.bmp", "BigExplosion.bmp", "Sparkle64.bmp",
    "VornShip.bmp",     "Torpedo.bmp",    "Flamer.bmp",       "PX.mod",
    "Laser.wav",        "Flame.wav",      "Explosion.wav",    "AsteroidBreak.wav",
    "WeaponSwitch.wav", "Skylark.tmx",    "Skylark.tsx",      "SkylarkTiles.png"};

TEST(AssetGenerator, WritesIdenticalFilesOnEveryRun) {
    // scratchFolder only names the path, so the generator has to create the folder itself.
    const std::string second = scratchFolder("again");
    ASSERT_EQ(runGenerator("\"" + second + "\""), "exit=0");
    for (const char* f : kFiles) {
        // Two empty results would compare equal, so the first file must also be shown to hold
        // data.
        auto a = readBytes(generatedFolder() + "/" + f), b = readBytes(second + "/" + f);
        EXPECT_FALSE(a.empty()) << f;
        EXPECT_TRUE(a == b) << f << " differs between runs";
    }
    std::filesystem::remove_all(second);
}

TEST(AssetGenerator, FailsWithAnErrorWhenItCannotDoItsJob) {
    EXPECT_EQ(runGenerator(""), "exit=2") << "no output folder";
    EXPECT_EQ(runGenerator("a b"), "exit=2") << "two output folders";
    // A regular file where the folder should be.
    const std::string blocker = scratchFolder("blocker");
    { std::ofstream(blocker) << "x"; }
    // The parent of sub is a regular file, so the folder cannot be made. The argument count is
    // right here, hence 1, where a wrong count gives 2.
    EXPECT_EQ(runGenerator("\"" + blocker + "/sub\""), "exit=1");
    std::filesystem::remove(blocker);
}

}  // namespace
