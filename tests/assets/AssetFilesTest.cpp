// What the demo relies on in its seven bitmaps: sizes that cover every cell, frames
// that show something inside a clear border, nothing that the 16-bit display would
// turn into the colour key, and pictures that face and join the way the game uses them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "BmpReader.h"

using namespace assettest;

namespace {

// A failed read is recorded but does not stop the test, because a fatal assertion cannot be used
// in a function that returns a value. The caller then gets an empty bitmap, so it has to check the
// size before calling at().
Bitmap load(const std::string& name) {
    std::string error;
    Bitmap bmp = readBmp(generatedFolder() + "/" + name, error);
    EXPECT_GT(bmp.width, 0) << name << ": " << error;
    return bmp;
}

// The 16-bit format keeps the top 5, 6 and 5 bits of red, green and blue. A pixel of (7, 3, 7)
// loses every bit and becomes black, while (0, 4, 0) keeps one green bit.
bool survivesRgb565(Pixel p) { return (p.r >> 3) || (p.g >> 2) || (p.b >> 3); }

struct Sheet {
    const char* file;
    int bits;
    // The pitch is the distance from one cell's corner to the next. For the asteroids it is 2 more
    // than the cell size, and those gap pixels are not inspected.
    int cellW, cellH, cells, columns, pitchX, pitchY;
    int faded;  // trailing frames allowed to have faded out
};

const Sheet kSheets[] = {
    {"Asteroids.bmp", 8, 79, 59, 25, 10, 81, 61, 0},
    {"BigExplosion.bmp", 24, 160, 120, 44, 4, 160, 120, 2},
    {"Sparkle64.bmp", 24, 64, 64, 6, 5, 64, 64, 0},
    {"VornShip.bmp", 24, 120, 90, 30, 5, 120, 90, 0},
    {"Torpedo.bmp", 24, 32, 24, 20, 20, 32, 24, 0},
    {"Flamer.bmp", 24, 32, 32, 6, 6, 32, 32, 0},
};

class SpriteSheet : public ::testing::TestWithParam<Sheet> {};

// The size assertions must stay ahead of the loops, since at() does no bounds check of its own.
TEST_P(SpriteSheet, CoversEveryCellWithVisibleFramesInsideABlackRing) {
    const Sheet& s = GetParam();
    Bitmap bmp = load(s.file);
    ASSERT_GT(bmp.width, 0);
    EXPECT_EQ(bmp.infoSize, 40u);
    EXPECT_EQ(bmp.bits, s.bits);
    // Corner of the last cell, which may sit in a short row: asteroid cell 24 is column 4, row 2,
    // so (324, 122).
    int lastLeft = s.pitchX * ((s.cells - 1) % s.columns),
        lastTop = s.pitchY * ((s.cells - 1) / s.columns);
    // The widest row counts, not the last one: the asteroids need 81 * 9 + 79 = 808 pixels. The
    // min() handles a sheet with fewer cells than columns.
    ASSERT_GE(bmp.width, s.pitchX * (std::min(s.cells, s.columns) - 1) + s.cellW);
    ASSERT_GE(bmp.height, lastTop + s.cellH);
    ASSERT_GE(bmp.width, lastLeft + s.cellW);

    for (int i = 0; i < s.cells; ++i) {
        int left = s.pitchX * (i % s.columns), top = s.pitchY * (i / s.columns);
        int visible = 0, ringLit = 0;
        for (int y = 0; y < s.cellH; ++y) {
            for (int x = 0; x < s.cellW; ++x) {
                bool lit = !bmp.at(left + x, top + y).black();
                visible += lit;
                bool ring = x == 0 || y == 0 || x == s.cellW - 1 || y == s.cellH - 1;
                ringLit += ring && lit;
            }
        }
        // The clear border is required of faded frames too; only the visibility check below skips
        // them.
        EXPECT_EQ(ringLit, 0) << s.file << " cell " << i << " touches its border";
        if (i < s.cells - s.faded) {
            EXPECT_GT(visible, 8) << s.file << " cell " << i << " is empty";
        }
    }
}

// Names each case after its file. The extension is cut off because a test name may not contain a
// dot.
INSTANTIATE_TEST_SUITE_P(Demo, SpriteSheet, ::testing::ValuesIn(kSheets), [](const auto& test) {
    std::string n = test.param.file;
    return n.substr(0, n.find('.'));
});

TEST(AssetPixels, NothingMeantToBeSeenTurnsBlackInRgb565) {
    for (const char* file : {"Asteroids.bmp", "RainBlocks.bmp", "BigExplosion.bmp", "Sparkle64.bmp",
                             "VornShip.bmp", "Torpedo.bmp", "Flamer.bmp"}) {
        Bitmap bmp = load(file);
        int vanishing = 0;
        // Pure black is left out because it is the colour key and meant to vanish. A pixel such as
        // (5, 2, 1) is counted.
        for (const Pixel& p : bmp.pixels) vanishing += !p.black() && !survivesRgb565(p);
        EXPECT_EQ(vanishing, 0) << file;
    }
}

TEST(AsteroidSheet, OwnsAFullPaletteWithBlackFirstAndLeavesTheTextAreaFree) {
    Bitmap bmp = load("Asteroids.bmp");
    ASSERT_GE(bmp.height, 256);
    // A count of 0 in the header stands for the full 256 colours of an 8-bit file.
    EXPECT_TRUE(bmp.coloursUsed == 0 || bmp.coloursUsed == 256);
    ASSERT_EQ(bmp.palette.size(), 256u);
    EXPECT_TRUE(bmp.palette[0].black());
    int lit = 0;
    // The free area runs from (30, 200) to the right and bottom edges.
    for (int y = 200; y < bmp.height; ++y)
        for (int x = 30; x < bmp.width; ++x) lit += !bmp.at(x, y).black();
    EXPECT_EQ(lit, 0);
}

// Mean brightness of the lit pixels of a ship cell in each half: first half (top or
// left) and second half (bottom or right).
std::pair<double, double> halves(const Bitmap& ship, int cell, bool vertical) {
    // The sheet has five cells of 120 by 90 per row, so cell 16 starts at (120, 270).
    int left = 120 * (cell % 5), top = 90 * (cell / 5);
    double sum[2] = {0, 0};
    int count[2] = {0, 0};
    for (int y = 0; y < 90; ++y) {
        for (int x = 0; x < 120; ++x) {
            Pixel p = ship.at(left + x, top + y);
            // The background would pull down the mean of whichever half the ship fills less.
            if (p.black()) continue;
            int half = vertical ? (y >= 45) : (x >= 60);
            sum[half] += p.level();
            ++count[half];
        }
    }
    // A half with no lit pixels counts as 0, which avoids dividing by zero.
    return {count[0] ? sum[0] / count[0] : 0, count[1] ? sum[1] / count[1] : 0};
}

TEST(ShipSheet, EachCellIsBrighterTowardsTheDirectionItShows) {
    // Cell (k + 16) mod 30 shows direction k, 12 degrees clockwise per step from up.
    struct Case {
        // Tracing the rule backwards, cell 24 is direction 8, or 96 degrees, and cell 8 is
        // direction 22, or 264 degrees, since 22 + 16 = 38 wraps to 8.
        int cell;
        bool vertical;
        bool towardsFirstHalf;
        const char* facing;
    } cases[] = {{16, true, true, "up"},
                 {1, true, false, "down"},
                 {24, false, false, "right (96 deg)"},
                 {8, false, true, "left (264 deg)"}};
    Bitmap ship = load("VornShip.bmp");
    // Thirty cells at five per row make six rows of 90 pixels.
    ASSERT_GE(ship.height, 540);
    for (const Case& c : cases) {
        auto [first, second] = halves(ship, c.cell, c.vertical);
        // The 5 percent margin keeps a nearly even cell from passing by chance.
        if (c.towardsFirstHalf)
            EXPECT_GT(first, second * 1.05) << "cell " << c.cell << " should face " << c.facing;
        else
            EXPECT_GT(second, first * 1.05) << "cell " << c.cell << " should face " << c.facing;
    }
}

TEST(BlockSheet, LayersTileSeamlesslyAndKeepTheirDensity) {
    Bitmap blocks = load("RainBlocks.bmp");
    ASSERT_GE(blocks.width, 384);
    ASSERT_GE(blocks.height, 64);
    // The blocks lie side by side, so block 3 starts at x = 192 and six blocks need the 384 pixels
    // asserted above.
    auto px = [&](int block, int x, int y) { return blocks.at(64 * block + x, y); };
    auto step = [](Pixel a, Pixel b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    };
    // The far layer's two tiles meet in any order; a seam may not jump more than the
    // picture does between neighbouring pixels inside a tile.
    for (int a = 0; a < 2; ++a) {
        for (int b = 0; b < 2; ++b) {
            double seam = 0, inside = 0;
            for (int i = 0; i < 64; ++i) {
                // Tile b is placed to the right of a, then below it, which gives 128 pixel pairs
                // per ordered pair of tiles.
                seam += step(px(a, 63, i), px(b, 0, i)) + step(px(a, i, 63), px(b, i, 0));
                // The yardstick is the same number of pairs taken across the middle of tile a.
                inside += step(px(a, 31, i), px(a, 32, i)) + step(px(a, i, 31), px(a, i, 32));
            }
            // The extra 64 allows half a level per pair, so very smooth tiles do not fail on tiny
            // differences.
            EXPECT_LT(seam, inside * 1.5 + 64) << "tiles " << a << " and " << b;
        }
    }
    // Keyed tiles: whatever touches an edge goes on across the opposite edge.
    for (int block = 2; block < 6; ++block) {
        // Only lit against black is compared, so the colours may differ across the seam.
        for (int i = 0; i < 64; ++i) {
            EXPECT_EQ(px(block, 0, i).black(), px(block, 63, i).black())
                << "block " << block << " row " << i;
            EXPECT_EQ(px(block, i, 0).black(), px(block, i, 63).black())
                << "block " << block << " column " << i;
        }
    }
    // Fraction of the 64 * 64 = 4096 pixels that are lit. The 0.005 limit below therefore allows
    // at most 20 pixels.
    auto share = [&](int block) {
        int lit = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) lit += !px(block, x, y).black();
        return lit / 4096.0;
    };
    EXPECT_LT(share(2), 0.15) << "the middle layer's common tile must stay mostly open";
    EXPECT_GT(share(3), share(2)) << "the structure tile must stand out";
    EXPECT_LT(share(5), 0.005) << "the front layer's common tile must be nearly empty";
    EXPECT_GT(share(4), 0.05) << "the front layer's feature must be there";
}

TEST(ExplosionSheet, FadesToNothingByItsLastFrame) {
    Bitmap bmp = load("BigExplosion.bmp");
    // 44 cells at four per row make 11 rows of 120 pixels.
    ASSERT_GE(bmp.height, 1320);
    // Sums the channels over the whole cell, so a smaller cloud and a dimmer one both lower the
    // result.
    auto level = [&](int cell) {
        long sum = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x)
                sum += bmp.at(160 * (cell % 4) + x, 120 * (cell / 4) + y).level();
        return sum;
    };
    EXPECT_GT(level(2), level(30));
    EXPECT_GT(level(30), level(42));
    // The limit works out to 14688.
    EXPECT_LT(level(43), 160 * 120 * 3 * 255 / 1000);  // under a thousandth of full white
}

}  // namespace
