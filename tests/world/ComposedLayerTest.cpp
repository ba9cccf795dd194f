// An opaque map layer drawn from its composed copy shows, after every kind of change, what
// drawing its cells one by one shows: each frame is drawn both ways over back buffers
// filled with two different values, so a pixel either way left unwritten differs too.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "WorldTestKit.h"
#include "graphics/Image.h"
#include "graphics/Shapes.h"
#include "optical/Animation.h"
#include "platform/drawing/DeviceContext.h"
#include "support/HeadlessGame.h"
#include "world/MapLayout.h"
#include "world/MapWorld.h"

using orvex::MapWorld;
using orvex::platform::Rect;
using orvex::testing::rawPixels;

namespace {

constexpr std::int32_t kTile = 32, kColumns = 40, kRows = 30, kKinds = 12;

// A sheet of kKinds tiles in a row, no two pixels of it alike at 16 and 32 bits, and a
// 40 x 30 map of them (1280 x 960 pixels) in a scattered pattern.
struct OpaqueLayer {
    orvex::Picture* sheet = new orvex::Picture(kTile * kKinds, kTile);
    orvex::MapLayout layout{kColumns, kRows};
    orvex::BlockTable table{kKinds + 2};
    std::vector<orvex::Image*> tiles;
    std::vector<orvex::Block*> blocks;
    MapWorld world{&table, &layout};

    OpaqueLayer() {
        orvex::platform::Surface& s = *sheet->getSurface();
        const std::uint32_t mask = s.format() == orvex::platform::PixelFormat::Indexed8 ? 0xFF
                                   : s.format() == orvex::platform::PixelFormat::Rgb565 ? 0xFFFF
                                                                                        : 0xFFFFFF;
        for (std::int32_t y = 0; y < kTile; ++y)
            for (std::int32_t x = 0; x < kTile * kKinds; ++x)
                orvex::testing::setRawPixel(s, x, y, std::uint32_t(x * 131 + y * 7919 + 1) & mask);
        for (std::int32_t i = 0; i < kKinds; ++i) {
            tiles.push_back(new orvex::Image(sheet, i * kTile, 0, i * kTile + kTile, kTile));
            blocks.push_back(new orvex::Block(tiles.back()));
            table.setBlock(std::uint32_t(i), blocks.back());
        }
        for (std::int32_t r = 0; r < kRows; ++r)
            for (std::int32_t c = 0; c < kColumns; ++c)
                layout.setBlock(c, r, (c * 7 + r * 5) % kKinds);
        world.setBlockSize(kTile, kTile);
        world.enableDirectOffsetControl();
    }
    ~OpaqueLayer() {
        for (orvex::Block* b : blocks) delete b;
    }
    void scrollTo(std::int32_t x, std::int32_t y) {
        // 800 world units across an 800-pixel screen: a unit is a pixel.
        world.setBackgroundOffsetX(float(x));
        world.setBackgroundOffsetY(float(y));
    }
};

// Where the frame drawn from the copy first differs from the one drawn cell by cell ("" when
// nowhere), and how many writes the first one made into the back buffer.
struct Drawn {
    std::string difference;
    std::uint64_t writes;
};

Drawn drawBothWays(MapWorld& world) {
    orvex::platform::Surface& screen = *orvex::backBuffer;
    orvex::testing::fillRaw(screen, 0x5A);
    world.composing = MapWorld::Composing::Always;
    const std::uint64_t before = screen.changeCount();
    world.draw();
    const std::uint64_t writes = screen.changeCount() - before;
    const std::vector<std::uint32_t> composed = rawPixels(screen);
    orvex::testing::fillRaw(screen, 0xA5);
    world.composing = MapWorld::Composing::Never;
    world.draw();
    world.composing = MapWorld::Composing::Always;
    const std::vector<std::uint32_t> cellByCell = rawPixels(screen);
    for (std::size_t i = 0; i < composed.size(); ++i) {
        if (composed[i] == cellByCell[i]) continue;
        std::ostringstream where;
        where << "pixel (" << i % std::size_t(screen.width()) << ", "
              << i / std::size_t(screen.width()) << "): " << composed[i] << " against "
              << cellByCell[i];
        return {where.str(), writes};
    }
    return {"", writes};
}

// Four rectangle copies at most: the frame came from the copy, not from the cells.
constexpr std::uint64_t kFromTheCopy = 4;

struct Change {
    const char* name;
    std::function<void(OpaqueLayer&)> make;
};

// Each change made to a layer shown from its copy, then the frame drawn at the same place
// and after a scroll; the copy is kept in use throughout.
const std::vector<Change> kChanges = {
    {"a cell of the layout", [](OpaqueLayer& l) { l.layout.setBlock(3, 2, 11); }},
    {"an entry of the block table", [](OpaqueLayer& l) { l.table.setBlock(0, l.blocks[5]); }},
    {"a filled rectangle in the tile sheet",
     [](OpaqueLayer& l) {
         orvex::fillRect(l.sheet, Rect{40, 3, 90, 20}, 0x00336699);
     }},
    {"a line in the tile sheet",
     [](OpaqueLayer& l) { orvex::drawLine(l.sheet, 0, 0, 300, 31, 0x00FFFFFF); }},
    {"a pixel of the sheet written by its device context",
     [](OpaqueLayer& l) {
         orvex::platform::DeviceContext* dc = nullptr;
         ASSERT_EQ(l.sheet->getSurface()->getDC(&dc), orvex::platform::kOk);
         dc->setPixel(70, 9, 0x0000FF00);
         l.sheet->getSurface()->releaseDC(dc);
     }},
    {"the sheet locked and written",
     [](OpaqueLayer& l) {
         orvex::platform::Surface& s = *l.sheet->getSurface();
         orvex::platform::LockedSurface locked;
         ASSERT_EQ(s.lock(&locked), orvex::platform::kOk);
         for (std::int32_t i = 0; i < 8; ++i) locked.pixels[std::size_t(i) * 5] ^= 0xFF;
         s.unlock();
     }},
    {"a picture blitted into the sheet",
     [](OpaqueLayer& l) {
         orvex::Picture* patch = worldtest::solidPicture(16, 16, 0x00804020);
         const Rect all{0, 0, 16, 16};
         ASSERT_EQ(patch->blit(100, 8, l.sheet, &all, 0), orvex::platform::kOk);
     }},
    {"text painted into the sheet",
     [](OpaqueLayer& l) {
         Rect box{5, 5, 200, 30};
         l.sheet->drawText("tiles", &box, false, 0x00FFFF00, nullptr);
     }},
    {"an image's rectangle moved",
     [](OpaqueLayer& l) {
         l.tiles[2]->rect->left += kTile;
         l.tiles[2]->rect->right += kTile;
     }},
};

class ComposedLayerTest : public ::testing::TestWithParam<int> {
protected:
    orvex::testing::HeadlessGame game{800, 600, GetParam()};
};

TEST_P(ComposedLayerTest, ScrollingShowsWhatTheCellsShow) {
    struct View {
        std::int32_t x, y;
    };
    // Steps of a pixel and of a tile, back, a jump, and across the seam of a wrapping map.
    const View steps[] = {{0, 0},     {1, 0},     {6, 3},      {31, 31},   {32, 32},
                          {100, 77},  {99, 76},   {477, 359},  {250, 120}, {479, 359},
                          {1200, 40}, {1270, 45}, {1279, 300}, {3, 301},   {640, 0}};
    for (bool wraps : {false, true}) {
        OpaqueLayer layer;
        layer.world.setWrap(wraps, false);
        for (const View& v : steps) {
            if (!wraps && v.x > 479) continue;  // past the far edge only a wrapping map goes
            layer.scrollTo(v.x, v.y);
            const Drawn d = drawBothWays(layer.world);
            EXPECT_EQ(d.difference, "") << "at " << v.x << ", " << v.y << " wrapping " << wraps;
            EXPECT_LE(d.writes, kFromTheCopy) << "at " << v.x << ", " << v.y;
        }
    }
}

TEST_P(ComposedLayerTest, EveryChangeShowsAtOnce) {
    for (const Change& change : kChanges) {
        OpaqueLayer layer;
        layer.world.setWrap(true, false);
        layer.scrollTo(10, 20);
        ASSERT_EQ(drawBothWays(layer.world).difference, "") << change.name;
        change.make(layer);
        for (std::int32_t x : {10, 45}) {
            layer.scrollTo(x, 20);
            const Drawn d = drawBothWays(layer.world);
            EXPECT_EQ(d.difference, "") << change.name << " at " << x;
            EXPECT_LE(d.writes, kFromTheCopy) << change.name;
        }
    }
}

TEST_P(ComposedLayerTest, AnAnimatedBlockShowsItsCurrentFrame) {
    OpaqueLayer layer;
    auto* animation = new orvex::Animation;
    animation->add(layer.tiles[1]);
    animation->add(layer.tiles[8]);
    animation->add(layer.tiles[4]);
    orvex::IOptical* playing = animation->createInstance();
    orvex::Block animated(playing);
    layer.table.setBlock(kKinds, &animated);
    for (std::int32_t c = 0; c < kColumns; c += 3) layer.layout.setBlock(c, 4, kKinds);
    for (std::int32_t frame = 0; frame < 5; ++frame) {
        layer.scrollTo(frame * 3, 40);
        const Drawn d = drawBothWays(layer.world);
        EXPECT_EQ(d.difference, "") << "frame " << frame;
        EXPECT_LE(d.writes, kFromTheCopy) << "frame " << frame;
        playing->advance();
    }
    delete playing;
}

// Unless told otherwise, a layer is composed where its tile rows are short enough for the
// copy to cost less than their blits: 32 pixels of one or two bytes.
TEST_P(ComposedLayerTest, OnlySmallTilesAreComposedUnlessAsked) {
    OpaqueLayer layer;
    layer.scrollTo(5, 5);
    orvex::platform::Surface& screen = *orvex::backBuffer;
    const std::uint64_t before = screen.changeCount();
    layer.world.draw();
    const bool composed = screen.changeCount() - before <= kFromTheCopy;
    EXPECT_EQ(composed, orvex::platform::bytesPerPixel(screen.format()) <= 2);
}

// Where the copy cannot show the layer as the cells would, the cells are drawn.
TEST_P(ComposedLayerTest, WhatTheCopyCannotShowIsDrawnCellByCell) {
    // Draws its image twice, the second time reaching into the next cell.
    struct OwnBlock : orvex::Block {
        using Block::Block;
        void draw(std::int32_t x, std::int32_t y, bool t, bool d) override {
            Block::draw(x, y, t, d);
            Block::draw(x + 4, y, t, d);
        }
    };
    struct Case {
        const char* name;
        std::function<void(OpaqueLayer&)> make;
    };
    const Case cases[] = {
        {"a block of its own kind",
         [](OpaqueLayer& l) {
             l.blocks.push_back(new OwnBlock(l.tiles[3]));
             l.table.setBlock(kKinds, l.blocks.back());
             l.layout.setBlock(5, 5, kKinds);
         }},
        {"an image wider than a block (its neighbour covers part of it)",
         [](OpaqueLayer& l) {
             l.blocks.push_back(new orvex::Block(new orvex::Image(l.sheet, 0, 0, 40, kTile)));
             l.table.setBlock(kKinds, l.blocks.back());
             l.layout.setBlock(6, 2, kKinds);
         }},
        {"a block size the images do not have",
         [](OpaqueLayer& l) { l.world.setBlockSize(kTile - 4, kTile - 4); }},
        {"a transparent layer", [](OpaqueLayer& l) { l.world.transparent = true; }},
    };
    for (const Case& c : cases) {
        OpaqueLayer layer;
        layer.scrollTo(17, 9);
        ASSERT_LE(drawBothWays(layer.world).writes, kFromTheCopy) << c.name;
        c.make(layer);
        const Drawn d = drawBothWays(layer.world);
        EXPECT_EQ(d.difference, "") << c.name;
        EXPECT_GT(d.writes, kFromTheCopy) << c.name;
    }
}

// A fault met through the copy is met again cell by cell, with the message it has there.
TEST_P(ComposedLayerTest, FailuresAreTheCellsOwn) {
    struct Case {
        const char* name;
        std::function<void(OpaqueLayer&)> make;
    };
    const Case cases[] = {
        {"an entry emptied", [](OpaqueLayer& l) { l.table.setBlock(7, nullptr); }},
        {"a number past the table", [](OpaqueLayer& l) { l.layout.setBlock(12, 3, 99); }},
        {"the tile sheet deleted", [](OpaqueLayer& l) { delete l.sheet; }},
        {"an animation with no frames",
         [](OpaqueLayer& l) {
             l.blocks.push_back(new orvex::Block((new orvex::Animation)->createInstance()));
             l.blocks.back()->ownsOptical = true;
             l.table.setBlock(kKinds, l.blocks.back());
             l.layout.setBlock(4, 4, kKinds);
         }},
    };
    for (const Case& c : cases) {
        OpaqueLayer layer;
        layer.scrollTo(40, 30);
        ASSERT_LE(drawBothWays(layer.world).writes, kFromTheCopy) << c.name;
        c.make(layer);
        const orvex::testing::CapturedOutput reasons;
        layer.world.composing = MapWorld::Composing::Never;
        const std::string cellByCell = worldtest::thrownMessage([&] { layer.world.draw(); });
        layer.world.composing = MapWorld::Composing::Always;
        EXPECT_NE(cellByCell, "") << c.name;
        EXPECT_EQ(worldtest::thrownMessage([&] { layer.world.draw(); }), cellByCell) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, ComposedLayerTest, ::testing::Values(8, 16, 32),
                         [](const ::testing::TestParamInfo<int>& depth) {
                             return std::to_string(depth.param) + "bit";
                         });

}  // namespace
