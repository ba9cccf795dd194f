// A map the engine cannot show ends with one line naming the file and the reason, then
// the engine's usual load failure: one table of small broken maps. (The reader's own
// refusals have their table in tests/world_tiled; one of them stands here for all.)
#include <gtest/gtest.h>

#include "TiledWorldKit.h"
#include "support/ThrownMessage.h"

namespace tiledworld {
namespace {

struct Refusal {
    const char* label;
    std::string inside;      // the map's contents besides its tileset
    std::string attributes;  // the map's own
    std::string line;        // the reason line; "@" stands for the test's folder
    const char* thrown;      // the exception's message
};

class RefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusalTest, SaysWhyInOneLineThenFails) {
    Fixture fixture;
    fixture.bmp("tiles.bmp", 8, 4, solidTiles({rgb(1, 1, 1), rgb(2, 2, 2)}, 2));
    fixture.text("garbage.bmp", "BM this is not a bitmap");
    fixture.text("tiles.png", "\x89PNG\r\n\x1a\n");
    const std::string path = fixture.map(GetParam().inside, 2, 1, 4, GetParam().attributes);
    orvex::testing::CapturedOutput output;
    const std::string thrown =
        orvex::testing::thrownMessage([&] { orvex::loadTiledMap(path.c_str()); });
    EXPECT_EQ(thrown, GetParam().thrown);
    std::string line = GetParam().line;
    for (std::size_t at = line.find('@'); at != std::string::npos; at = line.find('@'))
        line.replace(at, 1, fixture.folder.path());
    const std::string errors = output.stderrText();
    const bool whole = line.back() != ' ';
    const std::size_t at = errors.find(whole ? line + "\n" : line);
    EXPECT_TRUE(at != std::string::npos && (at == 0 || errors[at - 1] == '\n')) << errors;
}

const std::string kLayer = layer("ground", 2, 1, {1, 2});

INSTANTIATE_TEST_SUITE_P(
    Maps, RefusalTest,
    ::testing::Values(
        Refusal{"MissingImage", tileset(1, "absent.bmp", 8, 4) + kLayer, "",
                "@/map.tmx: line 3, <image>: image \"absent.bmp\" (@/absent.bmp): cannot be "
                "opened: No such file or directory",
                "Unable to load map file"},
        Refusal{"UnreadableImage", tileset(1, "garbage.bmp", 8, 4) + kLayer, "",
                "@/garbage.bmp: unknown bitmap header size",
                "Unable to load picture - DDLoadBitmap() failed"},
        Refusal{"PngImage", tileset(1, "tiles.png", 8, 4) + kLayer,
                // Only the file: the reason changes when the picture loader reads PNG.
                "", "@/tiles.png: ", "Unable to load picture - DDLoadBitmap() failed"},
        Refusal{"TileOutsideItsImage",
                tileset(1, "tiles.bmp", 16, 4) + layer("ground", 2, 1, {1, 3}), "",
                "@/map.tmx: tileset \"tiles.bmp\": tile 2 at 8,0 size 4x4 lies outside "
                "@/tiles.bmp (8x4)",
                "Unable to load map file"},
        Refusal{"WrapNotABool",
                tileset(1, "tiles.bmp", 8, 4) +
                    layer("ground", 2, 1, {1, 2}, "",
                          "<properties><property name=\"wrapx\" value=\"yes\"/></properties>"),
                "", "@/map.tmx: layer \"ground\": property \"wrapx\" must be a bool",
                "Unable to load map file"}),
    [](const ::testing::TestParamInfo<Refusal>& named) { return named.param.label; });

}  // namespace
}  // namespace tiledworld
