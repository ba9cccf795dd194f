// Every map Debian ships with Tiled (its examples) and Battle Tanks (13 game maps), drawn by
// orvex-mapview and by Tiled's tmxrasterizer, and compared pixel by pixel; the maps the
// engine refuses are refused for their reason. The maps come from the world_tiled fixture
// (tests/world_tiled/FetchSamples.cmake) at test time; without them, or without
// tmxrasterizer, the tests skip and say why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "TiledComparison.h"
#include "support/ReadBack.h"

namespace {

namespace fs = std::filesystem;

enum class Expected {
    Same,     // every pixel the same as Tiled's, none blended
    Blended,  // the same where nothing is blended, within two steps where something is
    Apart,    // as Blended but for `apart` blended pixels, at most `largest` apart: `reason`
    Refused,  // exit 1 with a line holding `reason`
};

struct SampleMap {
    const char* path;  // under the fixture's root
    Expected expected;
    const char* reason = "";  // for Refused: what the line says; for Apart: why
    std::int64_t apart = 0;   // for Apart: blended pixels more than two steps apart
    int largest = 0;          // for Apart: their largest channel difference
};

const char* const kExamples = "usr/share/doc/tiled/examples/";
const char* const kTanks = "usr/share/games/btanks/data/maps/";

// Battle Tanks' tiles have soft edges and shadows (alphas between 0 and 255), up to a dozen
// layers deep: the engine rounds each blend as Tiled does (the colour premultiplied, then
// the target's share added), so the steps do not add up from layer to layer, and every map
// is within two steps of Tiled's picture everywhere.
#define EXAMPLE(name) "usr/share/doc/tiled/examples/" name
#define TANKS(name)   "usr/share/games/btanks/data/maps/" name

const SampleMap kSamples[] = {
    {EXAMPLE("desert.tmx"), Expected::Same},
    {EXAMPLE("orthogonal-outside.tmx"), Expected::Same},
    {EXAMPLE("perspective_walls.tmx"), Expected::Same},
    {EXAMPLE("rpg/island.tmx"), Expected::Same},
    {EXAMPLE("sewers.tmx"), Expected::Blended},
    {EXAMPLE("sewer_automap/rule_001.tmx"), Expected::Same},
    {EXAMPLE("sewer_automap/rule_002.tmx"), Expected::Same},
    {EXAMPLE("sewer_automap/rule_003.tmx"), Expected::Same},
    {EXAMPLE("sewer_automap/rule_004.tmx"), Expected::Same},
    {EXAMPLE("sewer_automap/rule_005.tmx"), Expected::Same},
    {EXAMPLE("sewer_automap/rule_006.tmx"), Expected::Blended},
    {EXAMPLE("sewer_automap/rule_007.tmx"), Expected::Same},
    {EXAMPLE("sewer_automap/rule_008.tmx"), Expected::Same},
    {EXAMPLE("sewer_automap/rule_009.tmx"), Expected::Same},
    {EXAMPLE("sewer_automap/sewers.tmx"), Expected::Same},
    {EXAMPLE("sticker-knight/map/sandbox.tmx"), Expected::Same},
    {EXAMPLE("sticker-knight/map/sandbox2.tmx"), Expected::Same},
    {EXAMPLE("hexagonal-mini.tmx"), Expected::Refused, "orientation \"hexagonal"},
    {EXAMPLE("test_hexagonal_tile_60x60x30.tmx"), Expected::Refused, "orientation \"hexagonal"},
    {EXAMPLE("isometric_grass_and_water.tmx"), Expected::Refused, "orientation \"isometric"},
    {EXAMPLE("isometric_staggered_grass_and_water.tmx"), Expected::Refused,
     "orientation \"staggered"},
    {TANKS("aqua_world.tmx"), Expected::Blended},
    {TANKS("arena.tmx"), Expected::Blended},
    {TANKS("baykonur.tmx"), Expected::Blended},
    {TANKS("curfew.tmx"), Expected::Blended},
    {TANKS("dune.tmx"), Expected::Blended},
    // Its tileset "terrains" names ../../../data/tilesets/terrains.png, which the package
    // does not hold at that place.
    {TANKS("four_rooms.tmx"), Expected::Refused, "image \"../../../data/tilesets/terrains.png\""},
    {TANKS("gaddino.tmx"), Expected::Blended},
    {TANKS("hell_swamp.tmx"), Expected::Blended},
    {TANKS("lenin_square.tmx"), Expected::Blended},
    {TANKS("paintball.tmx"), Expected::Blended},
    {TANKS("platform.tmx"), Expected::Blended},
    {TANKS("university.tmx"), Expected::Blended},
    {TANKS("wastes.tmx"), Expected::Blended},
};

// The samples' root, or "" with *why set when they or tmxrasterizer are not there.
std::string samplesRoot(std::string* why) {
    if (orvex::testing::tmxrasterizer().empty()) {
        *why = "tmxrasterizer was not found (scripts/install-deps.sh installs Debian's tiled)";
        return "";
    }
    const char* dir = std::getenv("ORVEX_TILED_SAMPLES");
    if (!dir) {
        *why = "ORVEX_TILED_SAMPLES is not set (run through ctest)";
        return "";
    }
    const std::string status = orvex::testing::readFile((fs::path(dir) / "status.txt").string());
    if (status != "ready\n") {
        *why = status.empty() ? "the samples were not fetched" : status;
        return "";
    }
    return (fs::path(dir) / "root").string();
}

#define REQUIRE_SAMPLES(root)                   \
    std::string why;                            \
    const std::string root = samplesRoot(&why); \
    if (root.empty()) GTEST_SKIP() << "Debian's sample maps: " << why;

std::string label(const std::string& path) {
    std::string name =
        fs::path(path).parent_path().filename().string() + "_" + fs::path(path).stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class DebianSampleDrawing : public ::testing::TestWithParam<SampleMap> {};

TEST_P(DebianSampleDrawing, IsTiledsPictureOrRefusedForItsReason) {
    REQUIRE_SAMPLES(root);
    const SampleMap& sample = GetParam();
    const std::string map = (fs::path(root) / sample.path).string();
    if (sample.expected == Expected::Refused) {
        const orvex::testing::ViewerRun run = orvex::testing::runViewer({}, map, "refused.png");
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find(map + ": "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(sample.reason), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists("refused.png"));
        return;
    }
    const orvex::testing::Comparison c = orvex::testing::compareWithTiled(
        map, label(sample.path), 0, "tiled-differences", -1, sample.apart);
    std::cout << "[ tiled    ] " << sample.path << ": " << c.summary();
    if (sample.expected == Expected::Apart) std::cout << " (expected: " << sample.reason << ")";
    std::cout << std::endl;
    ASSERT_TRUE(c.drawn) << c.failure;
    EXPECT_EQ(c.differ, 0) << c.summary();
    if (sample.expected == Expected::Same)
        EXPECT_EQ(c.blended, 0) << c.summary();
    else
        EXPECT_GT(c.blended, 0) << "nothing blended: the map is drawn without blending";
    EXPECT_EQ(c.apart, sample.apart) << c.summary();
    if (sample.expected == Expected::Apart) {
        EXPECT_EQ(c.largest, sample.largest) << c.summary();
        EXPECT_GE(c.fewestLayersApart, 3) << c.summary();
    }
}

INSTANTIATE_TEST_SUITE_P(Maps, DebianSampleDrawing, ::testing::ValuesIn(kSamples),
                         [](const ::testing::TestParamInfo<SampleMap>& param) {
                             return label(param.param.path);
                         });

// The table holds every map the packages ship: a new one is not left out unseen.
TEST(DebianSampleDrawingTable, NamesEveryShippedMap) {
    REQUIRE_SAMPLES(root);
    std::set<std::string> shipped, listed;
    for (const char* folder : {kExamples, kTanks})
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(root) / folder))
            if (entry.path().extension() == ".tmx")
                shipped.insert(fs::relative(entry.path(), root).string());
    for (const SampleMap& s : kSamples) listed.insert(s.path);
    EXPECT_EQ(shipped, listed);
}

}  // namespace
