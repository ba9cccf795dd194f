// Tile animations run on the game's frame clock in exact milliseconds: after any number
// of frames the frame shown is the one exact arithmetic gives, and every instance of an
// animated tile, flipped or not, shows the same frame.
#include <gtest/gtest.h>

#include "TiledWorldKit.h"
#include "core/Game.h"

namespace tiledworld {
namespace {

const std::vector<ColorRef> kFrames = {rgb(200, 0, 0), rgb(0, 200, 0), rgb(0, 0, 200)};
const std::vector<std::uint32_t> kDurations = {100, 30, 70};  // a cycle of 200 ms

// The frame shown at ms milliseconds, counted out from the durations.
std::size_t frameAt(std::uint64_t ms) {
    std::uint64_t into = ms % 200;
    std::size_t frame = 0;
    while (into >= kDurations[frame]) into -= kDurations[frame++];
    return frame;
}

class TileAnimationTest : public ::testing::Test {
protected:
    Fixture fixture{8, 4};
    orvex::TiledMap map;
    std::uint32_t savedPeriod = orvex::framePeriod;

    void SetUp() override {
        fixture.bmp("frames.bmp", 12, 4, solidTiles(kFrames, 3));
        std::string animation = "<tile id=\"0\"><animation>";
        for (std::size_t i = 0; i < 3; ++i)
            animation += "<frame tileid=\"" + std::to_string(i) + "\" duration=\"" +
                         std::to_string(kDurations[i]) + "\"/>";
        animation += "</animation></tile>";
        // Two instances, the second flipped.
        map = fixture.load(fixture.map(
            tileset(1, "frames.bmp", 12, 4, 4, "", animation) + layer("t", 2, 1, {1, 1 | kFlipH}),
            2, 1));
    }
    void TearDown() override { orvex::framePeriod = savedPeriod; }
    void expectFrame(std::size_t frame, const std::string& when) {
        EXPECT_EQ(fixture.shown(0, 0), kFrames[frame]) << when;
        EXPECT_EQ(fixture.shown(4, 0), kFrames[frame]) << when << ", the flipped instance";
    }
};

TEST_F(TileAnimationTest, TenThousandFramesLoseNoTime) {
    // 17 ms divides none of the durations: a clock that rounded each frame to whole
    // animation steps, or dropped the remainder, would drift.
    orvex::framePeriod = 17;
    for (int frame = 0; frame < 10000; ++frame) {
        orvex::activeWorld->frame();
        expectFrame(frameAt(std::uint64_t(frame) * 17), "frame " + std::to_string(frame));
        if (HasFailure()) return;
    }
    EXPECT_EQ(map.world->animationTime(), 170000u);
}

TEST_F(TileAnimationTest, AdvancingByAKnownTimeShowsItsFrame) {
    for (std::uint64_t ms : {0u, 99u, 1u, 29u, 1u, 69u, 1u, 20000u, 130u}) {
        map.world->advanceAnimations(ms);
        fixture.draw();
        expectFrame(frameAt(map.world->animationTime()),
                    "at " + std::to_string(map.world->animationTime()) + " ms");
    }
}

}  // namespace
}  // namespace tiledworld
