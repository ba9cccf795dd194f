/*
 * Checks the parts a tile map is built from: a grid of block numbers, a table that turns a number
 * into a block, and a block that draws its optical object. Refusals are compared by their exact
 * text through thrownMessage, so rewording a message in the engine breaks these tests. Grid, table
 * and ownership are tested without a game; the drawing test sets up a headless one and reads
 * pixels back. A table leaves its blocks alive, and a block deletes its optical object only when
 * ownsOptical is set.
 */
#include <gtest/gtest.h>

#include <string>

#include "WorldTestKit.h"
#include "graphics/Image.h"
#include "support/HeadlessGame.h"
#include "world/MapLayout.h"

using orvex::Block;
using orvex::BlockTable;
using orvex::MapLayout;
using worldtest::thrownMessage;

namespace {

TEST(MapLayout, CellsStartAtZeroAndKeepWhatIsSet) {
    MapLayout layout(80, 60);
    EXPECT_EQ(layout.getWidth(), 80u);
    EXPECT_EQ(layout.getHeight(), 60u);
    EXPECT_EQ(layout.getBlock(0, 0), 0);
    EXPECT_EQ(layout.getBlock(79, 59), 0);
    layout.setBlock(79, 59, 7);
    // A second write to the same cell must replace the first, so 9 is expected below and not 7.
    layout.setBlock(79, 59, 9);
    layout.setBlock(3, 2, 5);
    EXPECT_EQ(layout.getBlock(79, 59), 9);
    EXPECT_EQ(layout.getBlock(3, 2), 5);
    // Row by row: (3, 2) is not (2, 3), and neighbours are untouched.
    EXPECT_EQ(layout.getBlock(2, 3), 0);
    // Counted in row order with 80 columns, (3, 2) is cell 163; these two are its neighbours 164
    // and 83.
    EXPECT_EQ(layout.getBlock(4, 2), 0);
    EXPECT_EQ(layout.getBlock(3, 1), 0);
}

TEST(MapLayout, GetBlockReportsWhichBoundFailed) {
    MapLayout layout(80, 60);
    struct Case {
        int column, row;
        const char* message;
    };
    // Where both coordinates are bad, X is reported, so X has to be tested before Y. The last
    // column is the smallest int, written as a subtraction because 2147483648 does not fit an int
    // literal.
    const Case cases[] = {
        {80, 0, "Block not within map! Requested X too high."},
        {-1, 0, "Block not within map! Requested X too low."},
        {0, 60, "Block not within map! Requested Y too high."},
        {0, -1, "Block not within map! Requested Y too low."},
        {80, 60, "Block not within map! Requested X too high."},
        {-1, 60, "Block not within map! Requested X too low."},
        {-2147483647 - 1, 0, "Block not within map! Requested X too low."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(thrownMessage([&] { layout.getBlock(c.column, c.row); }), c.message)
            << c.column << ", " << c.row;
    }
    // With no columns, even column 0 is already past the right edge, whatever the height.
    MapLayout empty(0, 5);
    EXPECT_EQ(thrownMessage([&] { empty.getBlock(0, 0); }),
              "Block not within map! Requested X too high.");
}

TEST(MapLayout, SetBlockOutsideTheMapIsRefused) {
    MapLayout layout(10, 4);
    struct Cell {
        int column, row;
    };
    // The setter has one message for all four sides. Without a column check, (10, 0) in a map 10
    // wide would land on (0, 1), which the loop below would notice.
    for (const Cell& c : {Cell{10, 0}, Cell{-1, 0}, Cell{0, 4}, Cell{0, -1}, Cell{9, 4}}) {
        EXPECT_EQ(thrownMessage([&] { layout.setBlock(c.column, c.row, 1); }),
                  "Block not within map! Cannot set a block outside the map.")
            << c.column << ", " << c.row;
    }
    // Nothing spilled into the cells that are inside.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 10; ++column) EXPECT_EQ(layout.getBlock(column, row), 0);
}

TEST(BlockTable, EntriesStartEmptyAndIndexesAreChecked) {
    BlockTable table(3);
    EXPECT_EQ(table.getCount(), 3u);
    for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(table.getBlock(i), nullptr);
    // A block may be built without an optical object; only drawing it fails.
    Block block(nullptr);
    table.setBlock(2, &block);
    EXPECT_EQ(table.getBlock(2), &block);
    EXPECT_EQ(thrownMessage([&] { table.getBlock(3); }), "Block table index out of range.");
    EXPECT_EQ(thrownMessage([&] { table.setBlock(3, &block); }), "Block table index out of range.");
    // The largest unsigned value: a check written as index + 1 > count would wrap to 0 and let it
    // through.
    EXPECT_EQ(thrownMessage([&] { table.getBlock(0xFFFFFFFFu); }),
              "Block table index out of range.");
    BlockTable none(0);
    EXPECT_EQ(thrownMessage([&] { none.getBlock(0); }), "Block table index out of range.");
}

// An optical object that counts its deletion.
struct CountedOptical : orvex::IOptical {
    explicit CountedOptical(int* deletions) : deleted(deletions) {}
    ~CountedOptical() override { ++*deleted; }
    orvex::Image* getImage() override { return nullptr; }
    // Points outside the object, because the count is read after the object is gone.
    int* deleted;
};

TEST(Block, DeletesItsOpticalOnlyWhenItOwnsIt) {
    int deletions = 0;
    auto* kept = new CountedOptical(&deletions);
    delete new Block(kept);
    EXPECT_EQ(deletions, 0);
    auto* owning = new Block(new CountedOptical(&deletions));
    // Ownership is off after construction and must be switched on before the block is deleted.
    owning->ownsOptical = true;
    delete owning;
    EXPECT_EQ(deletions, 1);
    delete kept;

    // A table leaves its blocks alive.
    Block block(nullptr);
    {
        BlockTable table(1);
        table.setBlock(0, &block);
    }
    EXPECT_EQ(block.getOptical(), nullptr);
}

TEST(Block, DrawsItsOpticalsCurrentImageAtThePixel) {
    orvex::testing::HeadlessGame game(800, 600, 16);
    const orvex::platform::ColorRef red = worldtest::shownAs(orvex::platform::rgb(255, 0, 0));
    orvex::Picture* picture = worldtest::solidPicture(8, 8, red);
    auto* image = new orvex::Image(picture, 0, 0, 8, 8);
    worldtest::clearBackBuffer();

    Block block(image);
    // An 8 x 8 image at (100, 50) covers x 100 to 107 and y 50 to 57, so 108 and 99 are the first
    // columns outside.
    block.draw(100, 50, false, false);
    EXPECT_EQ(worldtest::backBufferColour(100, 50), red);
    EXPECT_EQ(worldtest::backBufferColour(107, 57), red);
    EXPECT_EQ(worldtest::backBufferColour(108, 50), 0u);
    EXPECT_EQ(worldtest::backBufferColour(99, 50), 0u);
    // Clipped at the screen's edge rather than refused.
    block.draw(796, -4, false, false);
    // The image spans x 796 to 803 and y -4 to 3, which leaves columns 796 to 799 and rows 0 to 3
    // visible.
    EXPECT_EQ(worldtest::backBufferColour(799, 0), red);
    EXPECT_EQ(worldtest::backBufferColour(799, 4), 0u);

    Block empty(nullptr);
    EXPECT_EQ(thrownMessage([&] { empty.draw(0, 0, false, false); }), "Block has nothing to show.");
}

}  // namespace
