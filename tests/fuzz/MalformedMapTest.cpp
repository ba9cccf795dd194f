// Every generated broken Tiled map either reads as a sound model or is refused with one
// line that names it; none crashes, hangs or reads out of bounds (the sanitizer build
// runs the same cases).
#include <gtest/gtest.h>

#include "MalformedMaps.h"
#include "support/UnusualFiles.h"
#include "world/tiled/MapReader.h"

namespace orvex {
namespace {

using namespace orvex::testing;
using namespace orvex::tiled;

// Whatever the reader hands out holds together: every index it gives points somewhere.
void expectSound(const Map& m, const std::string& label) {
    for (const Layer& l : m.layers) {
        EXPECT_LT(l.parent, std::int32_t(m.layers.size())) << label;
        for (std::int32_t child : l.children) {
            EXPECT_LT(child, std::int32_t(m.layers.size())) << label;
        }
        if (l.kind == LayerKind::Tiles) {
            EXPECT_EQ(l.cells.size(), std::size_t(l.width) * std::size_t(l.height)) << label;
        }
        for (const Cell& c : l.cells) {
            if (c.empty()) continue;
            ASSERT_GE(c.tileset, 0) << label;
            ASSERT_LT(c.tileset, std::int32_t(m.tilesets.size())) << label;
            EXPECT_TRUE(m.tilesets[std::size_t(c.tileset)].hasTile(c.tileId)) << label;
        }
        for (const Object& o : l.objects) {
            if (!o.tile.empty()) {
                EXPECT_LT(o.tile.tileset, std::int32_t(m.tilesets.size())) << label;
            }
        }
    }
}

TEST(MalformedMaps, ValidMapsReadWhole) {
    TempFolder folder;
    writeMapSupport(folder);
    for (const MapText& map : validMaps()) {
        const MapReading r = readMap(writeText(folder, map.name, map.text));
        ASSERT_TRUE(r.ok()) << map.name << ": " << r.error;
        expectSound(r.map, map.name);
        EXPECT_FALSE(r.map.layers.empty()) << map.name;
    }
}

TEST(MalformedMaps, EveryMapReadsSoundlyOrIsRefusedWithOneLineNamingIt) {
    HangGuard guard(120);
    TempFolder folder;
    writeMapSupport(folder);
    int read = 0, refused = 0;
    for (const MapText& map : malformedMaps()) {
        const std::string path = writeText(folder, "case.tmx", map.text);
        const MapReading r = readMap(path);
        if (r.ok()) {
            ++read;
            expectSound(r.map, map.name);
        } else {
            ++refused;
            EXPECT_EQ(r.error.find('\n'), std::string::npos) << map.name << ": " << r.error;
            // The map itself, or a file it references that it names at a place of its own.
            EXPECT_EQ(r.error.rfind(path + ": ", 0), 0u) << map.name << ": " << r.error;
        }
    }
    // Both outcomes occur: the damage is neither always fatal nor always harmless.
    EXPECT_GT(read, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace orvex
