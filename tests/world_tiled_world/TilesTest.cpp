// Tiles as Tiled draws them: every orientation pixel by pixel, several tilesets with margin
// and spacing, the `trans` colour key, image collections and tile offsets; and the
// tilesets' pictures as the map hands them to a game.
#include <gtest/gtest.h>

#include "TiledWorldKit.h"
#include "core/Registries.h"
#include "graphics/Picture.h"

namespace tiledworld {
namespace {

// Every pixel of the 4 x 3 source tile its own colour, so a misplaced pixel shows.
ColorRef sourcePixel(std::int32_t x, std::int32_t y) {
    return rgb(std::uint8_t(40 + 50 * x), std::uint8_t(40 + 60 * y), 200);
}

struct Orientation {
    const char* label;
    std::uint32_t bits;
};

// Where Tiled puts the source pixel (x, y) of a w x h tile: the diagonal flip first
// (swapping x and y), then the horizontal flip, then the vertical one.
void place(std::uint32_t bits, std::int32_t w, std::int32_t h, std::int32_t* x, std::int32_t* y) {
    std::int32_t outW = w, outH = h;
    if (bits & kFlipD) {
        std::swap(*x, *y);
        std::swap(outW, outH);
    }
    if (bits & kFlipH) *x = outW - 1 - *x;
    if (bits & kFlipV) *y = outH - 1 - *y;
}

class FlipTest : public ::testing::TestWithParam<Orientation> {};

TEST_P(FlipTest, EveryPixelLandsWhereTiledPutsIt) {
    // A non-square tile (4 x 3, on a 4 x 4 grid) tells the diagonal from a rotation.
    Fixture fixture;
    fixture.bmp("flips.bmp", 4, 3, sourcePixel);
    const std::uint32_t gid = 1u | GetParam().bits;
    fixture.map(
        "<tileset firstgid=\"1\" name=\"f\" tilewidth=\"4\" tileheight=\"3\" "
        "tilecount=\"1\" columns=\"1\"><image source=\"flips.bmp\" width=\"4\" "
        "height=\"3\"/></tileset>" +
            layer("ground", 2, 2, {0, 0, gid, 0}),
        2, 2, 4, " backgroundcolor=\"#010203\"");
    fixture.load(fixture.folder.file("map.tmx"));
    fixture.draw();

    const bool diagonal = (GetParam().bits & kFlipD) != 0;
    const std::int32_t drawnW = diagonal ? 3 : 4, drawnH = diagonal ? 4 : 3;
    // The cell is (0, 1): its bottom-left corner is at pixel (0, 8).
    const std::int32_t left = 0, top = 8 - drawnH;
    for (std::int32_t sy = 0; sy < 3; ++sy) {
        for (std::int32_t sx = 0; sx < 4; ++sx) {
            std::int32_t x = sx, y = sy;
            place(GetParam().bits, 4, 3, &x, &y);
            EXPECT_EQ(fixture.shown(left + x, top + y), sourcePixel(sx, sy))
                << "source pixel " << sx << "," << sy;
        }
    }
    EXPECT_EQ(fixture.shown(drawnW, 7), rgb(1, 2, 3)) << "right of the tile: background";
}

INSTANTIATE_TEST_SUITE_P(
    EightOrientations, FlipTest,
    ::testing::Values(Orientation{"none", 0}, Orientation{"H", kFlipH}, Orientation{"V", kFlipV},
                      Orientation{"HV", kFlipH | kFlipV}, Orientation{"D", kFlipD},
                      Orientation{"DH", kFlipD | kFlipH}, Orientation{"DV", kFlipD | kFlipV},
                      Orientation{"DHV", kFlipD | kFlipH | kFlipV}),
    [](const ::testing::TestParamInfo<Orientation>& named) { return named.param.label; });

TEST(TilesetTest, SeveralTilesetsWithMarginAndSpacing) {
    Fixture fixture;
    // First tileset: 2 x 2 tiles of 4 pixels, a margin of 1 and a spacing of 2: the tiles
    // start at 1 and 7; the margin and the gaps are white, which must never show.
    const std::vector<ColorRef> colours = {rgb(255, 0, 0), rgb(0, 255, 0), rgb(0, 0, 255),
                                           rgb(255, 255, 0)};
    fixture.bmp("spaced.bmp", 12, 12, [&](std::int32_t x, std::int32_t y) {
        const bool inX = (x >= 1 && x < 5) || (x >= 7 && x < 11);
        const bool inY = (y >= 1 && y < 5) || (y >= 7 && y < 11);
        if (!inX || !inY) return rgb(255, 255, 255);
        return colours[std::size_t((y >= 7 ? 2 : 0) + (x >= 7 ? 1 : 0))];
    });
    // Second tileset, from gid 5: two solid tiles.
    fixture.bmp("plain.bmp", 8, 4, solidTiles({rgb(10, 20, 30), rgb(40, 50, 60)}, 2));
    fixture.map(
        "<tileset firstgid=\"1\" name=\"s\" tilewidth=\"4\" tileheight=\"4\" "
        "tilecount=\"4\" columns=\"2\" margin=\"1\" spacing=\"2\"><image "
        "source=\"spaced.bmp\" width=\"12\" height=\"12\"/></tileset>" +
            tileset(5, "plain.bmp", 8, 4) + layer("ground", 6, 1, {1, 2, 3, 4, 5, 6}),
        6, 1);
    fixture.load(fixture.folder.file("map.tmx"));
    fixture.draw();
    const std::vector<ColorRef> expected = {colours[0], colours[1],      colours[2],
                                            colours[3], rgb(10, 20, 30), rgb(40, 50, 60)};
    for (std::int32_t cell = 0; cell < 6; ++cell) {
        for (std::int32_t y = 0; y < 4; ++y)
            for (std::int32_t x = 0; x < 4; ++x)
                ASSERT_EQ(fixture.shown(cell * 4 + x, y), expected[std::size_t(cell)])
                    << "cell " << cell << " pixel " << x << "," << y;
    }
}

TEST(TilesetTest, TransColourIsAColourKeyOverTheLayerBelow) {
    Fixture fixture;
    fixture.bmp("ground.bmp", 4, 4, [](std::int32_t, std::int32_t) { return rgb(0, 0, 200); });
    // A magenta frame around a green dot; magenta is the key.
    fixture.bmp("sprite.bmp", 4, 4, [](std::int32_t x, std::int32_t y) {
        return (x == 1 || x == 2) && (y == 1 || y == 2) ? rgb(0, 255, 0) : rgb(255, 0, 255);
    });
    fixture.map(tileset(1, "ground.bmp", 4, 4) +
                    tileset(2, "sprite.bmp", 4, 4, 4, "", "", " trans=\"ff00ff\"") +
                    layer("ground", 1, 1, {1}) + layer("things", 1, 1, {2 | kFlipH}),
                1, 1);
    fixture.load(fixture.folder.file("map.tmx"));
    fixture.draw();
    EXPECT_EQ(fixture.shown(0, 0), rgb(0, 0, 200));
    EXPECT_EQ(fixture.shown(3, 3), rgb(0, 0, 200));
    EXPECT_EQ(fixture.shown(1, 1), rgb(0, 255, 0));
    EXPECT_EQ(fixture.shown(2, 2), rgb(0, 255, 0)) << "the flipped copy keeps the key";
}

TEST(TilesetTest, ImageCollectionTilesAndTileOffsetsSitOnTheCellsBottomLeft) {
    Fixture fixture;
    fixture.bmp("tall.bmp", 4, 8, [](std::int32_t, std::int32_t y) {
        return y < 4 ? rgb(200, 0, 0) : rgb(0, 200, 0);
    });
    fixture.bmp("small.bmp", 2, 2, [](std::int32_t, std::int32_t) { return rgb(0, 0, 200); });
    // Ids with a gap (0 and 5); the collection's tiles are shifted 1 right, 1 down.
    fixture.map(
        "<tileset firstgid=\"1\" name=\"c\" tilewidth=\"4\" tileheight=\"8\" "
        "tilecount=\"6\" columns=\"0\"><tileoffset x=\"1\" y=\"1\"/>"
        "<tile id=\"0\"><image source=\"tall.bmp\" width=\"4\" height=\"8\"/></tile>"
        "<tile id=\"5\"><image source=\"small.bmp\" width=\"2\" height=\"2\"/></tile>"
        "</tileset>" +
            layer("things", 4, 3, {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 6, 0}),
        4, 3, 4, " backgroundcolor=\"#000000\"");
    fixture.load(fixture.folder.file("map.tmx"));
    fixture.draw();
    // Cell (0, 2)'s bottom-left is (0, 12); shifted to (1, 13), the 8-pixel tile spans rows 5-12.
    EXPECT_EQ(fixture.shown(1, 5), rgb(200, 0, 0));
    EXPECT_EQ(fixture.shown(4, 12), rgb(0, 200, 0));
    EXPECT_EQ(fixture.shown(0, 12), rgb(0, 0, 0));
    EXPECT_EQ(fixture.shown(1, 4), rgb(0, 0, 0));
    // Cell (2, 2): the 2 x 2 tile spans (9, 11) to (10, 12).
    EXPECT_EQ(fixture.shown(9, 11), rgb(0, 0, 200));
    EXPECT_EQ(fixture.shown(10, 12), rgb(0, 0, 200));
    EXPECT_EQ(fixture.shown(8, 12), rgb(0, 0, 0));
}

// A game's sprites come from the pictures the map draws from: one picture a file, keyed by
// the tileset's `trans` colour, whether a layer shows the tileset (loaded with the map) or
// not (loaded on the first call); by name, or by a tile's gid with its rectangle.
TEST(TilesetTest, TheMapHandsTheGameTheTilesetsPicturesLoadedOnce) {
    Fixture fixture;
    const Paint blocks = solidTiles({rgb(200, 0, 0), rgb(255, 0, 255), rgb(0, 200, 0)}, 3);
    fixture.bmp("shown.bmp", 12, 4, blocks);
    fixture.bmp("spare.bmp", 12, 4, blocks);
    fixture.bmp("own.bmp", 2, 2, [](std::int32_t, std::int32_t) { return rgb(0, 0, 200); });
    const std::int32_t before = orvex::pictureRegistry.getCount();
    orvex::TiledMap map = fixture.load(fixture.map(
        tileset(1, "shown.bmp", 12, 4) +
            tileset(4, "spare.bmp", 12, 4, 4, "", "", " trans=\"ff00ff\"") +
            "<tileset firstgid=\"7\" name=\"collection\" tilewidth=\"2\" tileheight=\"2\" "
            "tilecount=\"4\" columns=\"0\"><tile id=\"3\"><image source=\"own.bmp\" "
            "width=\"2\" height=\"2\"/></tile></tileset>" +
            layer("ground", 1, 1, {2}),
        1, 1));
    EXPECT_EQ(orvex::pictureRegistry.getCount(), before + 1) << "what the layer shows";

    orvex::Picture* shown = map.tilesetPicture("shown.bmp");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(orvex::pictureRegistry.getCount(), before + 1) << "not loaded again";
    orvex::platform::Rect area{};
    EXPECT_EQ(map.tilePicture(3 | kFlipH, &area), shown) << "flip bits ignored";
    EXPECT_EQ(area.left, 8);
    EXPECT_EQ(area.right, 12);

    orvex::Picture* spare = map.tilePicture(5, &area);
    ASSERT_NE(spare, nullptr);
    EXPECT_EQ(orvex::pictureRegistry.getCount(), before + 2) << "loaded on the first call";
    EXPECT_EQ(map.tilesetPicture("spare.bmp"), spare);
    EXPECT_EQ(spare->getTransparentColour(), rgb(255, 0, 255)) << "keyed by trans";
    EXPECT_EQ(area.left, 4);
    EXPECT_EQ(area.top, 0);
    EXPECT_EQ(area.bottom, 4);

    orvex::Picture* own = map.tilePicture(10, &area);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->getWidth(), 2);
    EXPECT_EQ(area.right, 2);
    EXPECT_EQ(map.tilesetPicture("collection"), nullptr) << "its tiles have their own";

    const orvex::platform::Rect untouched{1, 2, 3, 4};
    for (std::uint32_t gid : {0u, 8u, 11u, 99u}) {
        area = untouched;
        EXPECT_EQ(map.tilePicture(gid, &area), nullptr) << gid;
        EXPECT_EQ(area.left, untouched.left) << gid;
    }
    EXPECT_EQ(map.tilesetPicture("nowhere"), nullptr);
}

}  // namespace
}  // namespace tiledworld
