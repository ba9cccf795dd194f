// Layers as Tiled places them: parallax factors through groups against Tiled's rule with
// the map's parallax origin, offsets, visibility, opacity through groups, wrap-around on
// each axis, image layers and infinite maps.
#include <gtest/gtest.h>

#include "TiledWorldKit.h"

namespace tiledworld {
namespace {

const ColorRef kRed = rgb(255, 0, 0), kGreen = rgb(0, 255, 0), kBlue = rgb(0, 0, 255),
               kBack = rgb(1, 2, 3);

// Two solid 4 x 4 tiles: gid 1 red, gid 2 green; the background is kBack.
class LayerTest : public ::testing::Test {
protected:
    Fixture fixture{64, 32};
    void SetUp() override { fixture.bmp("tiles.bmp", 12, 4, solidTiles({kRed, kGreen, kBlue}, 3)); }
    std::string tiles() const { return tileset(1, "tiles.bmp", 12, 4); }
    orvex::TiledMap load(const std::string& inside, std::int32_t columns, std::int32_t rows,
                         const std::string& attributes = "") {
        return fixture.load(fixture.map(tiles() + inside, columns, rows, 4,
                                        " backgroundcolor=\"#010203\"" + attributes));
    }
    // The screen x of the left edge of the first red pixel in row y; -1 when none.
    std::int32_t firstRed(std::int32_t y) const {
        for (std::int32_t x = 0; x < 64; ++x)
            if (fixture.shown(x, y) == kRed) return x;
        return -1;
    }
};

// A 40 x 8 map whose one red cell is column 5 of row 1 (pixels 20-23, 4-7).
std::vector<std::uint32_t> oneRedCell() {
    std::vector<std::uint32_t> gids(40 * 8, 0);
    gids[1 * 40 + 5] = 1;
    return gids;
}

struct ParallaxCase {
    const char* label;
    double groupFactor, layerFactor;  // across; down is always 1
    double originX;
    float viewX;  // world units = pixels here only on a 800-wide screen, so converted below
};

class ParallaxTest : public LayerTest, public ::testing::WithParamInterface<ParallaxCase> {};

TEST_P(ParallaxTest, LayerStandsWhereTiledsRulePutsIt) {
    const ParallaxCase& c = GetParam();
    orvex::TiledMap map =
        load("<group name=\"far\" parallaxx=\"" + std::to_string(c.groupFactor) + "\">" +
                 layer("hills", 40, 8, oneRedCell(),
                       " parallaxx=\"" + std::to_string(c.layerFactor) + "\"") +
                 "</group>",
             40, 8, " parallaxoriginx=\"" + std::to_string(c.originX) + "\"");
    // The view's left edge at c.viewX map pixels.
    map.world->setViewPosition(map.world->worldX(c.viewX), 0);
    fixture.draw();
    const double factor = c.groupFactor * c.layerFactor;
    const double centre = c.viewX + 32;  // the screen is 64 pixels wide
    const double layerLeft = c.originX + (centre - c.originX) * factor - 32;
    EXPECT_EQ(firstRed(4), std::int32_t(20 - layerLeft));
}

INSTANTIATE_TEST_SUITE_P(
    Factors, ParallaxTest,
    ::testing::Values(ParallaxCase{"One", 1, 1, 0, 20}, ParallaxCase{"Half", 1, 0.5, 0, 40},
                      ParallaxCase{"GroupTimesLayer", 0.5, 0.5, 0, 80},
                      ParallaxCase{"Still", 1, 0, 0, 60}, ParallaxCase{"Origin", 1, 0.5, 40, 24},
                      ParallaxCase{"Faster", 1, 2, 16, 0}),
    [](const ::testing::TestParamInfo<ParallaxCase>& named) { return named.param.label; });

TEST_F(LayerTest, ParallaxCanBeSwitchedOffForAnOverview) {
    orvex::TiledMap map = load(layer("hills", 40, 8, oneRedCell(), " parallaxx=\"0.25\""), 40, 8);
    map.world->setParallax(false);
    map.world->setViewPosition(map.world->worldX(8), 0);
    fixture.draw();
    EXPECT_EQ(firstRed(4), 12);
}

TEST_F(LayerTest, OffsetsAddUpThroughGroupsAndHiddenLayersAreNotDrawn) {
    orvex::TiledMap map =
        load("<group name=\"g\" offsetx=\"3\" offsety=\"1\">" +
                 layer("shifted", 40, 8, oneRedCell(), " offsetx=\"2\"") + "</group>" +
                 "<group name=\"hidden\" visible=\"0\">" +
                 layer("green", 40, 8, std::vector<std::uint32_t>(40 * 8, 2)) + "</group>",
             40, 8);
    fixture.draw();
    EXPECT_EQ(firstRed(5), 25);
    EXPECT_EQ(fixture.shown(25, 4), kBack);
    EXPECT_EQ(fixture.shown(0, 0), kBack);
    EXPECT_TRUE(map.world->setLayerVisible("green", true));
    fixture.draw();
    EXPECT_EQ(fixture.shown(0, 0), kGreen);
    EXPECT_FALSE(map.world->setLayerVisible("nowhere", true));
}

struct OpacityCase {
    const char* label;
    int depth;
    const char* groupOpacity;
    const char* layerOpacity;
    int shown;  // the grey a white tile shows over black: every channel
};

class OpacityTest : public ::testing::TestWithParam<OpacityCase> {};

// A white tile layer and a white image layer in a group, over black, each at the opacities
// of the case: drawn source-over at their product, as Tiled does (0.5 is 127 of 255, as
// Tiled's painter takes it), at 32 bits; at 8 bits wholly or not at all, cut at 128.
TEST_P(OpacityTest, LayersBlendAtTheirOpacityTimesTheirGroups) {
    const OpacityCase& c = GetParam();
    Fixture fixture{16, 8, c.depth};
    const ColorRef white = rgb(255, 255, 255);
    fixture.bmp("white.bmp", 4, 4, [=](std::int32_t, std::int32_t) { return white; });
    const std::string opacity = std::string(" opacity=\"") + c.layerOpacity + "\"";
    orvex::TiledMap map = fixture.load(fixture.map(
        tileset(1, "white.bmp", 4, 4) + "<group name=\"g\" opacity=\"" + c.groupOpacity + "\">" +
            layer("tiles", 4, 2, {1, 0, 0, 0, 0, 0, 0, 0}, opacity) +
            "<imagelayer name=\"picture\" offsetx=\"8\"" + opacity +
            "><image source=\"white.bmp\" width=\"4\" height=\"4\"/></imagelayer></group>",
        4, 2, 4, " backgroundcolor=\"#000000\""));
    fixture.draw();
    const auto grey = std::uint8_t(c.shown);
    EXPECT_EQ(fixture.shown(1, 1), rgb(grey, grey, grey)) << "the tile";
    EXPECT_EQ(fixture.shown(9, 1), rgb(grey, grey, grey)) << "the image";
    EXPECT_EQ(fixture.shown(5, 1), rgb(0, 0, 0)) << "beside them";
    // Shown again by the game, a layer is drawn as before: one of opacity 0 as nothing.
    EXPECT_TRUE(map.world->setLayerVisible("tiles", true));
    fixture.draw();
    EXPECT_EQ(fixture.shown(1, 1), rgb(grey, grey, grey)) << "the tile, shown again";
}

INSTANTIATE_TEST_SUITE_P(Opacities, OpacityTest,
                         ::testing::Values(OpacityCase{"Opaque", 32, "1", "1", 255},
                                           OpacityCase{"Half", 32, "1", "0.5", 127},
                                           OpacityCase{"HalfOfHalf", 32, "0.5", "0.5", 63},
                                           OpacityCase{"Zero", 32, "0.5", "0", 0},
                                           OpacityCase{"AboveHalfAt8Bits", 8, "0.8", "0.7", 255},
                                           OpacityCase{"BelowHalfAt8Bits", 8, "0.8", "0.6", 0}),
                         [](const ::testing::TestParamInfo<OpacityCase>& named) {
                             return named.param.label;
                         });

// What the engine leaves out is said in one line a map: tints and blend modes, a group's
// reaching the layers it holds (white is no tint, "normal" no mode); opacity is drawn.
TEST_F(LayerTest, TintsAndBlendModesLeftOutAreNamedInOneWarning) {
    const std::vector<std::uint32_t> gids(4, 1);
    const struct {
        std::string layers;
        std::string warning;  // "" for none; else what follows the map's path
    } cases[] = {
        {"<group name=\"g\" tintcolor=\"#ff8000\">" + layer("a", 2, 2, gids) +
             "<imagelayer name=\"i\"><image source=\"tiles.bmp\" width=\"12\" "
             "height=\"4\"/></imagelayer></group>" +
             layer("b", 2, 2, gids, " mode=\"multiply\"") +
             layer("c", 2, 2, gids, " mode=\"normal\" tintcolor=\"#ffffffff\"") +
             layer("d", 2, 2, gids, " mode=\"add\" opacity=\"0\""),
         ": 3 layer(s) with a tint colour or a blend mode drawn without them\n"},
        {layer("e", 2, 2, gids, " opacity=\"0.5\"") + "<group name=\"h\" opacity=\"0.5\">" +
             layer("f", 2, 2, gids) + "</group>",
         ""},
    };
    for (const auto& c : cases) {
        const std::string path = fixture.map(tiles() + c.layers, 2, 2);
        orvex::testing::CapturedOutput out;
        orvex::TiledMap map = orvex::loadTiledMap(path.c_str());
        delete map.world;
        EXPECT_EQ(out.stderrText(), c.warning.empty() ? "" : "Warning: " + path + c.warning);
    }
}

// A 20 x 10 map (80 x 40 pixels) with red in column 0 and green in row 0.
std::vector<std::uint32_t> edges() {
    std::vector<std::uint32_t> gids(20 * 10, 0);
    for (int r = 0; r < 10; ++r) gids[std::size_t(r * 20)] = 1;
    for (int c = 1; c < 20; ++c) gids[std::size_t(c)] = 2;
    return gids;
}

struct WrapCase {
    const char* label;
    std::string mapProperties, layerProperties;
    bool acrossWraps, downWraps;
};

class WrapTest : public LayerTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(WrapTest, TheMapContinuesPastItsEdgesOnAWrappingAxis) {
    const WrapCase& c = GetParam();
    orvex::TiledMap map =
        load(c.mapProperties + layer("ground", 20, 10, edges(), "", c.layerProperties), 20, 10);
    // The view's top-left 4 pixels short of the far edges (the view itself may go there
    // whatever the layer does).
    map.world->setWrap(true, true);
    map.world->setViewPosition(map.world->worldX(76), map.world->worldY(36));
    fixture.draw();
    // Screen (4, 2) is map (80, 38): column 0 of row 9 again when across wraps, beyond the
    // map otherwise; screen (2, 4) is map (78, 40): row 0 of column 19 when down wraps.
    EXPECT_EQ(fixture.shown(4, 2), c.acrossWraps ? kRed : kBack);
    EXPECT_EQ(fixture.shown(2, 4), c.downWraps ? kGreen : kBack);
    EXPECT_EQ(fixture.shown(0, 2), kBack) << "column 19 of row 9 is empty";
}

INSTANTIATE_TEST_SUITE_P(
    Properties, WrapTest,
    ::testing::Values(WrapCase{"None", "", "", false, false},
                      WrapCase{"MapWrap", boolProperty("wrap", true), "", true, true},
                      WrapCase{"MapWrapX", boolProperty("wrapx", true), "", true, false},
                      WrapCase{"MapWrapY", boolProperty("wrapy", true), "", false, true},
                      WrapCase{"LayerOverMap", boolProperty("wrap", true),
                               boolProperty("wrapx", false), false, true},
                      WrapCase{"LayerAlone", "", boolProperty("wrap", true), true, true}),
    [](const ::testing::TestParamInfo<WrapCase>& named) { return named.param.label; });

TEST_F(LayerTest, TheMapsWrapPropertiesSetTheViewsWrapAround) {
    orvex::TiledMap map =
        load(boolProperty("wrapx", true) + layer("ground", 20, 10, edges()), 20, 10);
    EXPECT_TRUE(map.world->isWrapX());
    EXPECT_FALSE(map.world->isWrapY());
}

TEST_F(LayerTest, RepeatedImageLayersTileTheScreen) {
    fixture.bmp("sky.bmp", 5, 3,
                [](std::int32_t x, std::int32_t) { return x == 0 ? kBlue : kGreen; });
    load(
        "<imagelayer name=\"sky\" offsetx=\"2\" repeatx=\"1\"><image source=\"sky.bmp\" "
        "width=\"5\" height=\"3\"/></imagelayer>"
        "<imagelayer name=\"sun\" offsetx=\"10\" offsety=\"10\"><image source=\"sky.bmp\" "
        "width=\"5\" height=\"3\"/></imagelayer>",
        16, 8);
    fixture.draw();
    for (std::int32_t x : {2, 7, 12, 62}) EXPECT_EQ(fixture.shown(x, 0), kBlue) << x;
    EXPECT_EQ(fixture.shown(1, 1), kGreen) << "the copy left of the offset";
    EXPECT_EQ(fixture.shown(2, 3), kBack) << "not repeated down";
    EXPECT_EQ(fixture.shown(10, 10), kBlue);
    EXPECT_EQ(fixture.shown(15, 10), kBack) << "the other is not repeated";
}

TEST_F(LayerTest, InfiniteMapsCoverTheirChunksAndPlaceObjectsOnTheSameCells) {
    auto chunk = [](int x, int y, std::uint32_t gid) {
        std::string csv;
        for (int i = 0; i < 16 * 16; ++i) csv += (i ? "," : "") + std::to_string(i == 0 ? gid : 0);
        return "<chunk x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
               "\" width=\"16\" height=\"16\">" + csv + "</chunk>";
    };
    orvex::TiledMap map = fixture.load(fixture.map(
        tiles() + "<layer name=\"ground\" width=\"32\" height=\"16\"><data encoding=\"csv\">" +
            chunk(-16, 0, 1) + chunk(0, 0, 2) + "</data></layer>" +
            "<objectgroup name=\"spawns\"><object id=\"1\" name=\"start\" x=\"0\" y=\"0\"/>"
            "</objectgroup>",
        32, 16, 4, " infinite=\"1\" backgroundcolor=\"#010203\""));
    fixture.draw();
    EXPECT_EQ(fixture.shown(0, 0), kRed) << "Tiled's cell (-16, 0)";
    EXPECT_EQ(fixture.shown(4, 0), kBack);
    map.world->setViewPosition(map.world->worldX(0), 0);
    fixture.draw();
    EXPECT_EQ(fixture.shown(0, 0), kGreen) << "the object's place is Tiled's cell (0, 0)";
    const orvex::tiled::Layer* spawns = map.findLayer("spawns");
    ASSERT_NE(spawns, nullptr);
    EXPECT_EQ(spawns->objects.at(0).name, "start");
}

}  // namespace
}  // namespace tiledworld
