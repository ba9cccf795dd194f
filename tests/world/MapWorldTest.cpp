/*
 * Checks how a map world turns a layout of block numbers and a table of blocks into draw calls and
 * pixels. A test builds the layout and table first, gives their addresses to a MapWorld, sets the
 * block size, wrapping and offset, then calls draw(). The cell tests use NumberedMap, whose log
 * records the tag, position and flags of the calls, so that order and count can be compared as
 * well as places. The last two tests draw real images and read the back buffer instead. Expected
 * positions follow from one rule: cell column times block width, less the offset, plus the map's
 * width once past a seam.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WorldTestKit.h"
#include "graphics/Image.h"
#include "support/HeadlessGame.h"
#include "world/MapLayout.h"
#include "world/MapWorld.h"

using orvex::MapWorld;
using worldtest::DrawCall;
using worldtest::NumberedMap;
using worldtest::thrownMessage;

namespace {

// Holds what the tests on an 800 x 600 screen share. GoogleTest builds a new fixture for each
// test, so no game state set up here passes from one test to the next.
class MapWorldTest : public ::testing::Test {
protected:
    orvex::testing::HeadlessGame game{800, 600, 16};

    // A map world of 64-pixel blocks scrolled to (x, y) pixels through direct control.
    static void scrollTo(MapWorld& world, float x, float y) {
        // Direct control has to come first, since both setters throw without it. From here on
        // setViewPosition no longer moves the offsets. The block size is left as the caller set
        // it.
        world.enableDirectOffsetControl();
        world.setBackgroundOffsetX(x);
        world.setBackgroundOffsetY(y);
    }
};

// Uses no fixture because the screen size is part of each case. World units are 800 x 600 to a
// screen whatever its resolution, while getPixelWidth and getPixelHeight count real pixels.
TEST(MapWorldSize, FollowsTheLayoutAndTheBlockSize) {
    struct Case {
        int screenW, screenH;
        unsigned block;
        float width, height;
    };
    // At 800 x 600 a unit is a pixel: 80 columns of 32 give 2560. At 640 x 480 the same 80 columns
    // of 64 are 5120 pixels, and 5120 * 800 / 640 is 6400 units; down the map, 3840 * 600 / 480 is
    // 4800.
    const Case cases[] = {
        {800, 600, 32, 2560, 1920},
        {800, 600, 64, 5120, 3840},
        {640, 480, 64, 6400, 4800},
    };
    for (const Case& c : cases) {
        // Made before the world, so that the world is built and measured under this case's screen,
        // and destroyed after it.
        orvex::testing::HeadlessGame game(c.screenW, c.screenH, 16);
        orvex::MapLayout layout(80, 60);
        orvex::BlockTable table(1);
        MapWorld world(&table, &layout);
        // Skipped for 32 so that the first case checks the size a new world starts with.
        if (c.block != 32) world.setBlockSize(c.block, c.block);
        EXPECT_EQ(world.getBlockWidth(), c.block);
        EXPECT_EQ(world.getBlockHeight(), c.block);
        EXPECT_EQ(world.getWidth(), c.width) << c.screenW << " " << c.block;
        EXPECT_EQ(world.getHeight(), c.height) << c.screenW << " " << c.block;
        EXPECT_EQ(world.getPixelWidth(), 80u * c.block);
        EXPECT_EQ(world.getPixelHeight(), 60u * c.block);
    }
}

TEST_F(MapWorldTest, BlockSizeReplacesAnEarlierSizeAndRefusesZero) {
    orvex::MapLayout layout(10, 5);
    orvex::BlockTable table(1);
    MapWorld world(&table, &layout);
    // A size unlike any the blocks give, so that the 160 x 40 below (10 * 16 by 5 * 8) can come
    // from setBlockSize alone.
    world.setSize(123, 456);
    world.setBlockSize(16, 8);
    EXPECT_EQ(world.getWidth(), 160.0f);
    EXPECT_EQ(world.getHeight(), 40.0f);
    // One side is zero at a time, so a check of just the width or just the height would fail here.
    for (auto size : {std::pair<unsigned, unsigned>(0, 8), std::pair<unsigned, unsigned>(16, 0)}) {
        EXPECT_EQ(thrownMessage([&] { world.setBlockSize(size.first, size.second); }),
                  "Block size must not be zero.");
    }
    // A refused size must leave the earlier one whole; a zero stored before the throw would show
    // here.
    EXPECT_EQ(world.getBlockWidth(), 16u);
    EXPECT_EQ(world.getBlockHeight(), 8u);
    EXPECT_EQ(thrownMessage([&] { MapWorld orphan(&table, nullptr); }),
              "Map world needs a layout.");
}

// 800 / 64 is 12.5 and 600 / 64 is 9.4, so the last column and row are cut by the screen's edge
// but still have to be drawn. A cell's tag is row * 20 + column: the fourteenth call, tag 20, is
// the start of row 1.
TEST_F(MapWorldTest, DrawsTheCellsThatMeetTheScreen) {
    NumberedMap map(20, 15);
    MapWorld world(&map.table, &map.layout);
    world.setBlockSize(64, 64);
    world.transparent = true;
    scrollTo(world, 0, 0);
    world.draw();
    // Columns 0..12 and rows 0..9, rows outer.
    ASSERT_EQ(map.log.size(), 13u * 10u);
    EXPECT_EQ(map.log.front().tag, 0);
    EXPECT_EQ(map.log[1].tag, 1);
    EXPECT_EQ(map.log[13].tag, 20);
    const DrawCall* first = map.find(0, 0);
    const DrawCall* last = map.find(12, 9);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(first->x, 0);
    EXPECT_EQ(first->y, 0);
    EXPECT_EQ(last->x, 768);
    EXPECT_EQ(last->y, 576);
    EXPECT_TRUE(first->transparent);
    EXPECT_FALSE(first->destinationKeyed);
    EXPECT_EQ(map.find(13, 0), nullptr);
    EXPECT_EQ(map.find(0, 10), nullptr);

    // Without this the front of the log would still be the first frame's. The two flags are then
    // swapped, which shows that each reaches the blocks separately.
    map.log.clear();
    world.transparent = false;
    world.destinationKeyed = true;
    world.setBackgroundOffsetX(100);
    world.setBackgroundOffsetY(70);
    world.draw();
    EXPECT_EQ(map.column(map.log.front()), 1);
    EXPECT_EQ(map.row(map.log.front()), 1);
    // Column 1 starts at 64, and 64 - 100 is -36; row 1 likewise gives 64 - 70, or -6.
    EXPECT_EQ(map.log.front().x, -36);
    EXPECT_EQ(map.log.front().y, -6);
    EXPECT_TRUE(map.log.front().destinationKeyed);
    EXPECT_FALSE(map.log.front().transparent);
    EXPECT_EQ(map.column(map.log.back()), 14);  // 900 / 64
    EXPECT_EQ(map.row(map.log.back()), 10);     // 670 / 64
}

// The map is 1280 pixels wide, so at offset 1270 just 10 pixels of column 19 remain, drawn at 1216
// - 1270 = -54. Column 0 follows at x 10. The map's 640 pixels of height cover the screen, so no
// wrapping is needed downwards.
TEST_F(MapWorldTest, WrappingMapContinuesFromItsStartAcrossTheSeam) {
    NumberedMap map(20, 10);
    MapWorld world(&map.table, &map.layout);
    world.setBlockSize(64, 64);
    world.setWrap(true, false);
    scrollTo(world, 1270, 0);
    world.draw();
    std::vector<std::pair<int, int>> firstRow;  // (column, x) of row 0, in drawing order
    for (const DrawCall& call : map.log)
        if (map.row(call) == 0) firstRow.push_back({map.column(call), call.x});
    std::vector<std::pair<int, int>> expected = {{19, -54}};
    for (int column = 0; column <= 13; ++column) expected.push_back({column, 10 + column * 64});
    EXPECT_EQ(firstRow, expected);
    EXPECT_EQ(expected.back().second, 842);  // beyond the screen, clipped by the blit
    EXPECT_EQ(map.log.size(), 15u * 10u);
}

// The view splits into four parts: the last cell, the rest of its row, the rest of its column, and
// the corner beyond both seams. The cells shown are all different, so finding one by column and
// row is unambiguous.
TEST_F(MapWorldTest, WrappingBothWaysFillsTheCorner) {
    NumberedMap map(20, 15);  // 1280 x 960 pixels
    MapWorld world(&map.table, &map.layout);
    world.setBlockSize(64, 64);
    world.setWrap(true, true);
    scrollTo(world, 1270, 900);
    world.draw();
    struct Case {
        int column, row, x, y;
    };
    const Case cases[] = {
        {19, 14, -54, -4},  // the map's last cell, at the top-left
        {0, 14, 10, -4},    // continued to the right
        {19, 0, -54, 60},   // continued below
        {0, 0, 10, 60},     // the corner
        {13, 9, 842, 636},  // last of the corner, clipped away by the blit
    };
    for (const Case& c : cases) {
        const DrawCall* call = map.find(c.column, c.row);
        ASSERT_NE(call, nullptr) << c.column << ", " << c.row;
        EXPECT_EQ(call->x, c.x) << c.column << ", " << c.row;
        EXPECT_EQ(call->y, c.y) << c.column << ", " << c.row;
    }
    // The last cell has to be drawn first. The total adds up the four parts in turn: 1 + 14 + 10 +
    // 140 = 165 calls, or 15 columns by 11 rows.
    EXPECT_EQ(map.log.front().tag, 19 + 14 * 20);
    EXPECT_EQ(map.log.size(), 1u + 14u + 10u + 14u * 10u);
}

TEST_F(MapWorldTest, BadOffsetsAndCellsAreReported) {
    NumberedMap map(20, 15);
    MapWorld world(&map.table, &map.layout);
    world.setBlockSize(64, 64);
    struct Case {
        float x, y;
        const char* message;
    };
    // -10 is less than a block and is refused as an offset, while -64 is a whole block and asks
    // for column -1. With both offsets bad, X is the one reported. 1280 / 64 is 20, one past the
    // last column, and 960 / 64 is 15, one past the last row.
    const Case cases[] = {
        {-10, 0, "Invalid offset X"},
        {0, -10, "Invalid offset Y"},
        {-10, -10, "Invalid offset X"},
        {-64, 0, "Block not within map! Requested X too low."},
        {0, -64, "Block not within map! Requested Y too low."},
        {1280, 0, "Block not within map! Requested X too high."},  // past the right, no wrap
        {0, 960, "Block not within map! Requested Y too high."},
    };
    world.enableDirectOffsetControl();
    for (const Case& c : cases) {
        world.setBackgroundOffsetX(c.x);
        world.setBackgroundOffsetY(c.y);
        EXPECT_EQ(thrownMessage([&] { world.draw(); }), c.message) << c.x << ", " << c.y;
    }

    // A cell whose number has no entry, or lies past the table.
    world.setBackgroundOffsetX(0);
    // The last case left Y at 960, which would fail before any cell was looked up.
    world.setBackgroundOffsetY(0);
    map.table.setBlock(5, nullptr);
    EXPECT_EQ(thrownMessage([&] { world.draw(); }), "Block table entry not set.");
    // Cell (5, 0) now points away from the emptied entry 5, so that the new fault is the one met.
    // The map's own numbers end at 299.
    map.layout.setBlock(5, 0, 300);
    EXPECT_EQ(thrownMessage([&] { world.draw(); }), "Block table index out of range.");
    map.layout.setBlock(5, 0, -1);
    EXPECT_EQ(thrownMessage([&] { world.draw(); }), "Block table index out of range.");
}

TEST_F(MapWorldTest, FurthestViewOfANonWrappingMapStaysInside) {
    NumberedMap map(80, 10);  // 5120 pixels across
    MapWorld world(&map.table, &map.layout);
    world.setBlockSize(64, 64);
    world.setViewPosition(9999, 0);
    // The view stops at 5120 - 800 = 4320. The offset is scaled by 5119 / 5120 to 4319.16 and cut
    // to 4319; adding the 800 of the screen gives 5119, still in column 79, where 5120 would fall
    // in column 80.
    EXPECT_EQ(world.getViewX(), 4320.0f);
    EXPECT_EQ(orvex::worldToScreenX(world.getBackgroundOffsetX(), true), 4319);
    world.draw();
    EXPECT_EQ(map.column(map.log.back()), 79);
}

TEST_F(MapWorldTest, DirectOffsetControlMustBeEnabledAndFreezesTheView) {
    orvex::MapLayout layout(80, 60);
    orvex::BlockTable table(1);
    MapWorld world(&table, &layout);
    world.setBlockSize(64, 64);
    EXPECT_EQ(thrownMessage([&] { world.setBackgroundOffsetX(5); }),
              "Unable to set background offset X - direct offset control not enabled (use "
              "enableDirectOffsetControl())");
    EXPECT_EQ(thrownMessage([&] { world.setBackgroundOffsetY(5); }),
              "Unable to set background offset Y - direct offset control not enabled (use "
              "enableDirectOffsetControl())");
    // The refused calls must not have stored their 5.
    EXPECT_EQ(world.getBackgroundOffsetX(), 0.0f);

    world.setViewPosition(1000, 0);
    const float fromView = world.getBackgroundOffsetX();
    // Compared exactly, which is possible because 1000 - 1000 / 5120 has an exact float value.
    EXPECT_EQ(fromView, 999.8046875f);  // 1000 / 5120 of 5119 pixels
    // Taking direct control keeps the offset the view had given, so the picture does not jump; the
    // later view move must then leave both offsets alone.
    world.enableDirectOffsetControl();
    EXPECT_TRUE(world.hasDirectOffsetControl());
    EXPECT_EQ(world.getBackgroundOffsetX(), fromView);
    world.setViewPosition(3000, 500);
    EXPECT_EQ(world.getBackgroundOffsetX(), fromView);
    EXPECT_EQ(world.getBackgroundOffsetY(), 0.0f);

    world.setBackgroundOffsetX(77);
    world.setBackgroundOffsetY(33);
    world.enableDirectOffsetControl();  // again: changes nothing
    EXPECT_EQ(world.getBackgroundOffsetX(), 77.0f);
    EXPECT_EQ(world.getBackgroundOffsetY(), 33.0f);
}

// The world only borrows what it is given. Layout and table are members of the map, so a world
// that deleted them would break the reads here and the map's own deletion.
TEST_F(MapWorldTest, LeavesItsLayoutTableAndBlocksAlive) {
    auto* map = new NumberedMap(2, 2);
    delete new MapWorld(&map->table, &map->layout);
    EXPECT_EQ(map->layout.getBlock(1, 1), 3);
    EXPECT_EQ(map->table.getBlock(3), map->blocks[3]);
    delete map;
}

TEST_F(MapWorldTest, PaintsTheBlocksImagesIntoTheBackBuffer) {
    using orvex::platform::rgb;
    const auto red = worldtest::shownAs(rgb(255, 0, 0));
    const auto blue = worldtest::shownAs(rgb(0, 0, 255));
    auto* redImage =
        new orvex::Image(worldtest::solidPicture(32, 32, rgb(255, 0, 0)), 0, 0, 32, 32);
    auto* blueImage =
        new orvex::Image(worldtest::solidPicture(32, 32, rgb(0, 0, 255)), 0, 0, 32, 32);
    orvex::Block redBlock(redImage), blueBlock(blueImage);
    orvex::BlockTable table(2);
    table.setBlock(0, &redBlock);
    table.setBlock(1, &blueBlock);
    // The block size is not set, so the cells have the 32 pixels a new world starts with.
    orvex::MapLayout layout(40, 30);  // a checkerboard of 32-pixel cells
    for (int r = 0; r < 30; ++r)
        for (int c = 0; c < 40; ++c) layout.setBlock(c, r, (c + r) % 2);
    MapWorld world(&table, &layout);
    worldtest::clearBackBuffer();
    world.draw();
    EXPECT_EQ(worldtest::backBufferColour(0, 0), red);
    EXPECT_EQ(worldtest::backBufferColour(31, 31), red);
    EXPECT_EQ(worldtest::backBufferColour(32, 0), blue);
    EXPECT_EQ(worldtest::backBufferColour(0, 32), blue);
    // 799 / 32 is 24 and 599 / 32 is 18; their sum is even, hence red.
    EXPECT_EQ(worldtest::backBufferColour(799, 599), red);  // cell (24, 18)
}

// Across the seams of a map that wraps both ways, by the pixels: every cell its own colours,
// changing across it, and each pixel of the screen the colour of the map pixel it shows,
// taken round the map's width and height, on both sides of each seam.
TEST_F(MapWorldTest, AWrappingMapShowsEachPixelOfItsCellAcrossTheSeams) {
    using orvex::platform::rgb;
    constexpr int kColumns = 20, kRows = 15, kSide = 64;  // 1280 x 960 pixels
    // Red the cell's column, green its row and a quarter of the height, blue the column
    // within it: distinct at 16 bits to two pixels across and sixteen down.
    const auto colourOf = [](int mapX, int mapY) {
        // Map pixel (70, 40) gives red 12 (column 1), green 8 (row 0, third quarter) and blue 24
        // (6 pixels into the cell). The largest values, 228, 236 and 252, still fit a byte.
        return rgb(std::uint8_t(mapX / kSide * 12),
                   std::uint8_t(mapY / kSide * 16 + mapY % kSide / 16 * 4),
                   std::uint8_t(mapX % kSide * 4));
    };
    // Owns the blocks, while the table gets plain pointers. Declared before the table and the
    // world, so it is destroyed after both.
    std::vector<std::unique_ptr<orvex::Block>> cells;
    orvex::BlockTable table(kColumns * kRows);
    orvex::MapLayout layout(kColumns, kRows);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            auto* picture = new orvex::Picture(kSide, kSide);
            orvex::platform::Surface* surface = picture->getSurface();
            for (int y = 0; y < kSide; ++y)
                for (int x = 0; x < kSide; ++x)
                    orvex::testing::setRawPixel(
                        *surface, x, y,
                        orvex::platform::colourToPixel(surface->format(),
                                                       colourOf(c * kSide + x, r * kSide + y)));
            cells.push_back(
                std::make_unique<orvex::Block>(new orvex::Image(picture, 0, 0, kSide, kSide)));
            table.setBlock(std::uint32_t(r * kColumns + c), cells.back().get());
            layout.setBlock(c, r, r * kColumns + c);
        }
    MapWorld world(&table, &layout);
    world.setBlockSize(kSide, kSide);
    world.setWrap(true, true);
    scrollTo(world, 1270, 900);  // the seams at screen x 10 and y 60
    worldtest::clearBackBuffer();
    world.draw();
    int wrong = 0;
    const auto check = [&](int x, int y) {
        const auto want = worldtest::shownAs(
            colourOf((x + 1270) % (kColumns * kSide), (y + 900) % (kRows * kSide)));
        // The count rises on a mismatch alone. The first five are named and the rest just counted,
        // so a wholly wrong frame does not flood the output.
        if (worldtest::backBufferColour(x, y) != want && ++wrong <= 5)
            ADD_FAILURE() << "screen pixel " << x << "," << y;
    };
    // Whole rows and columns of the screen, on either side of each seam and of a cell edge.
    for (int y : {0, 59, 60, 123, 124, 599})
        for (int x = 0; x < 800; ++x) check(x, y);
    // Columns 9 and 10 lie on either side of the seam, and 73 and 74 on either side of the next
    // cell edge, at 10 + 64.
    for (int x : {0, 9, 10, 73, 74, 799})
        for (int y = 0; y < 600; ++y) check(x, y);
    EXPECT_EQ(wrong, 0);
}

}  // namespace
