// Every sample map Debian ships with Tiled (its examples) and Battle Tanks (13 game maps
// of up to 36 layers, base64 + gzip, TMX 0.99b): the orthogonal ones read, the others are
// refused for their orientation. FetchSamples.cmake brings them at test time; without
// them (no apt, no network) the tests skip and say why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "world/tiled/MapReader.h"

namespace orvex::tiled {
namespace {

namespace fs = std::filesystem;

// Reads in binary, so the bytes come back unchanged. A file that cannot be opened gives an empty
// string instead of an error, and samplesRoot relies on that to notice a missing status file.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The samples' root, or "" with *why set when they are not there.
std::string samplesRoot(std::string* why) {
    const char* dir = std::getenv("ORVEX_TILED_SAMPLES");
    if (!dir) {
        *why = "ORVEX_TILED_SAMPLES is not set (run through ctest)";
        return "";
    }
    std::string status = readAll(fs::path(dir) / "status.txt");
    // Only this exact text, newline included, counts as success. Any other content is passed on as
    // the reason, so it ends up word for word in the skip message.
    if (status != "ready\n") {
        *why = status.empty() ? "the samples were not fetched" : status;
        return "";
    }
    return (fs::path(dir) / "root").string();
}

// Declares why and root in the scope where it stands, so it can be used once per scope. It has to
// be in the test body itself: GTEST_SKIP returns from the enclosing function only, and from inside
// a helper the test would run on without its samples.
#define REQUIRE_SAMPLES(root)                   \
    std::string why;                            \
    const std::string root = samplesRoot(&why); \
    if (root.empty()) GTEST_SKIP() << "Debian's sample maps: " << why;

std::vector<fs::path> mapsUnder(const fs::path& folder) {
    std::vector<fs::path> maps;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".tmx")
            maps.push_back(entry.path());
    // Directory iteration has no specified order; sorting makes failures appear in the same order
    // on each run.
    std::sort(maps.begin(), maps.end());
    return maps;
}

// Takes the orientation from the raw text, so the expected value does not come from the reader
// under test. The [^>]* part keeps the match inside the opening map tag; a file without the
// attribute gives an empty string.
std::string orientationOf(const fs::path& map) {
    std::smatch found;
    // The match results hold iterators into this string, so it must be a named variable that lives
    // until found[1].str() has made its copy.
    const std::string text = readAll(map);
    static const std::regex attribute("<map[^>]*orientation=\"([a-z]+)\"");
    return std::regex_search(text, found, attribute) ? found[1].str() : "";
}

// A cell with two or three flips still adds one, because the flags are joined with || before the
// sum.
int flippedCells(const Map& map) {
    int n = 0;
    for (const Layer& l : map.layers)
        for (const Cell& c : l.cells)
            n += c.flippedHorizontally || c.flippedVertically || c.flippedDiagonally;
    return n;
}

TEST(DebianSampleMaps, OrthogonalOnesReadAndOthersAreRefusedForTheirOrientation) {
    REQUIRE_SAMPLES(root);
    int read = 0, refused = 0;
    for (const char* folder :
         {"usr/share/doc/tiled/examples", "usr/share/games/btanks/data/maps"}) {
        const std::vector<fs::path> maps = mapsUnder(fs::path(root) / folder);
        // Names the folder that came up empty; otherwise its maps would only show as a shortfall
        // in the totals at the end.
        ASSERT_FALSE(maps.empty()) << folder;
        for (const fs::path& path : maps) {
            const MapReading r = readMap(path.string());
            const std::string orientation = orientationOf(path);
            if (orientation != "orthogonal") {
                // The whole message is compared, so a change to the reader's wording or to its
                // path and line prefix has to be made here too.
                EXPECT_EQ(r.error, path.string() + ": line 2, <map>: orientation \"" + orientation +
                                       "\" is not supported (only orthogonal maps are read)");
                ++refused;
            } else if (path.filename() == "four_rooms.tmx") {
                // Its tileset "terrains" names ../../../data/tilesets/terrains.png, which the
                // package does not hold at that place: the one orthogonal map refused.
                EXPECT_NE(r.error.find("image \"../../../data/tilesets/terrains.png\""),
                          std::string::npos)
                    << r.error;
                EXPECT_NE(r.error.find("cannot be opened: No such file or directory"),
                          std::string::npos)
                    << r.error;
            } else {
                EXPECT_TRUE(r.ok()) << r.error;
                ++read;
            }
        }
    }
    // four_rooms.tmx raises neither count. The totals pin the contents of the packages as well as
    // the reader: a map added to or dropped from them fails here.
    EXPECT_EQ(read, 29);
    EXPECT_EQ(refused, 4);
}

TEST(DebianSampleMaps, TiledExamplesKeepTheirAnimationsFlipsObjectsAndTemplates) {
    REQUIRE_SAMPLES(root);
    const fs::path examples = fs::path(root) / "usr/share/doc/tiled/examples";

    const MapReading island = readMap((examples / "rpg/island.tmx").string());
    ASSERT_TRUE(island.ok()) << island.error;
    int animated = 0;
    for (const Tileset& t : island.map.tilesets)
        for (const Tile& tile : t.tiles) animated += !tile.animation.empty();
    EXPECT_EQ(animated, 2);
    EXPECT_EQ(flippedCells(island.map), 4);

    const MapReading outside = readMap((examples / "orthogonal-outside.tmx").string());
    ASSERT_TRUE(outside.ok()) << outside.error;
    EXPECT_EQ(flippedCells(outside.map), 51);
    std::size_t objects = 0;
    for (const Layer& l : outside.map.layers) objects += l.objects.size();
    EXPECT_EQ(objects, 29u);

    const MapReading desert = readMap((examples / "desert.tmx").string());
    ASSERT_TRUE(desert.ok()) << desert.error;
    ASSERT_EQ(desert.map.tilesets.size(), 1u);
    EXPECT_EQ(desert.map.tilesets[0].source, (examples / "desert.tsx").string());
    EXPECT_EQ(desert.map.tilesets[0].image.source, (examples / "tmw_desert_spacing.png").string());

    const MapReading sewers = readMap((examples / "sewers.tmx").string());
    ASSERT_TRUE(sewers.ok()) << sewers.error;
    EXPECT_TRUE(sewers.map.tilesets[0].image.keyed);

    for (const char* name : {"sandbox.tmx", "sandbox2.tmx"}) {
        const MapReading sandbox = readMap((examples / "sticker-knight/map" / name).string());
        ASSERT_TRUE(sandbox.ok()) << sandbox.error;
        std::set<std::string> templates;
        for (const Layer& l : sandbox.map.layers)
            for (const Object& o : l.objects)
                if (!o.templateFile.empty()) {
                    templates.insert(o.templateFile);
                    if (o.kind == ObjectKind::Tile) {
                        // at() turns a tile object without a tileset into a test failure: an index
                        // of -1 becomes a huge std::size_t and throws.
                        const Tileset& t = sandbox.map.tilesets.at(std::size_t(o.tile.tileset));
                        EXPECT_TRUE(t.imageCollection()) << name;
                        // Ids in an image collection can have gaps, so the object's tile id has to
                        // be looked up, not just compared with a count.
                        EXPECT_NE(t.findTile(o.tile.tileId), nullptr) << name;
                    }
                }
        // Without this, a reader that dropped templates would pass, since the checks in the loop
        // would not run.
        EXPECT_FALSE(templates.empty()) << name;
    }
}

TEST(DebianSampleMaps, BattleTanksMapsHoldTheirLayersTilesetsAndProperties) {
    REQUIRE_SAMPLES(root);
    const MapReading baykonur = readMap(root + "/usr/share/games/btanks/data/maps/baykonur.tmx");
    ASSERT_TRUE(baykonur.ok()) << baykonur.error;
    const Map& m = baykonur.map;
    EXPECT_EQ(m.version, "0.99b");
    EXPECT_EQ(m.width, 50);
    EXPECT_EQ(m.tileWidth, 64);
    EXPECT_EQ(m.tilesets.size(), 9u);
    EXPECT_EQ(m.layers.size(), 34u);
    // Only the properties of the map and of its layers are summed; those of tilesets, tiles and
    // objects are left out of the 445.
    std::size_t properties = m.properties.size();
    for (const Layer& l : m.layers) properties += l.properties.size();
    EXPECT_EQ(properties, 445u);
    // Every tileset's image sits in ../tilesets, and its size comes from the PNG itself.
    for (const Tileset& t : m.tilesets) {
        // The maps lie in data/maps, so finding /data/tilesets/ shows that the ".." step was
        // resolved and not just appended to the map's folder.
        EXPECT_NE(t.image.source.find("/data/tilesets/"), std::string::npos) << t.image.source;
        EXPECT_GT(t.image.width, 0) << t.name;
        EXPECT_GT(t.tileCount, 0u) << t.name;
    }
}

}  // namespace
}  // namespace orvex::tiled
