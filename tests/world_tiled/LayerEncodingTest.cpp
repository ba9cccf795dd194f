// Layer data in every encoding Tiled writes, in both forms, comes to the same cells: the
// same tiles, flips and tilesets. The generated 8 x 6 map has three layers and every flip.
#include <gtest/gtest.h>

#include "TiledFiles.h"
#include "world/tiled/MapReader.h"

namespace orvex::tiled {
namespace {

using namespace orvex::testing;

// The four top bits of a 32-bit cell id; the 28 bits below them hold the tile id. 0x80000005, for
// example, is tile 5 flipped horizontally.
constexpr std::uint32_t H = 0x80000000u, V = 0x40000000u, D = 0x20000000u, HEX = 0x10000000u;

// 8 x 6: every flip combination, both tilesets (ids 1-8 and 9-12), empty cells, and bit 28
// (hexagonal rotation), which the reader clears.
std::vector<std::uint32_t> groundIds() {
    std::vector<std::uint32_t> ids(48, 0);
    const std::uint32_t flips[8] = {0, H, V, D, H | V, H | D, V | D, H | V | D};
    // Cell i of the top row gets id i + 1 with the i-th combination, so the row uses up ids 1-8 of
    // the first tileset. A swapped pair of flags shows up at a known cell: cell 3 must be id 4
    // with the diagonal flip alone.
    for (std::uint32_t i = 0; i < 8; ++i) ids[i] = (i + 1) | flips[i];
    // The second row starts with ids 9-12, the whole of the second tileset, so both sides of the
    // boundary between 8 and 9 are covered.
    for (std::uint32_t i = 0; i < 4; ++i) ids[8 + i] = 9 + i;
    // Index 20 is column 4 of row 2 (2 * 8 + 4).
    ids[20] = 3 | HEX;
    // The very last cell is filled, so data that is cut short while decoding cannot pass as
    // trailing empty cells.
    ids[47] = 12 | H | V | D;
    return ids;
}

// Eight 16-pixel tiles in 4 columns fill the 64 x 32 image exactly. With firstgid 1 they take ids
// 1-8, which is why the embedded tileset starts at 9.
const char* kTsx = R"(<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" tiledversion="1.10.2" name="terrain" tilewidth="16" tileheight="16" tilecount="8" columns="4">
 <image source="art/terrain.png" width="64" height="32"/>
</tileset>
)";

// Only the data element from xmlData varies; the rest of the map is fixed, so a difference between
// two results comes from the encoding. The second tileset is embedded, which puts both ways of
// declaring one into each map.
std::string tmx(const std::string& encoding, const std::vector<std::uint32_t>& ids) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" renderorder="right-down" width="8" height="6" tilewidth="16" tileheight="16" infinite="0" nextlayerid="4" nextobjectid="1">
 <tileset firstgid="1" source="terrain.tsx"/>
 <tileset firstgid="9" name="extra" tilewidth="16" tileheight="16" tilecount="4" columns="2">
  <image source="art/extra.png" width="32" height="32"/>
 </tileset>
 <layer id="1" name="ground" width="8" height="6">
  )" + xmlData(encoding, ids) +
           R"(
 </layer>
</map>
)";
}

// The JSON twin of tmx(). jsonData supplies members of the layer object, not a whole value, so the
// text before it ends in a comma and the text after it closes the object.
std::string tmj(const std::string& encoding, const std::vector<std::uint32_t>& ids) {
    return R"({ "type": "map", "version": "1.10", "orientation": "orthogonal", "renderorder": "right-down",
  "width": 8, "height": 6, "tilewidth": 16, "tileheight": 16, "infinite": false,
  "tilesets": [ { "firstgid": 1, "source": "terrain.tsx" },
                { "firstgid": 9, "name": "extra", "tilewidth": 16, "tileheight": 16, "tilecount": 4,
                  "columns": 2, "image": "art/extra.png", "imagewidth": 32, "imageheight": 32 } ],
  "layers": [ { "type": "tilelayer", "id": 1, "name": "ground", "width": 8, "height": 6, )" +
           jsonData(encoding, ids) + R"( } ] })";
}

class LayerEncodings : public ::testing::Test {
protected:
    void SetUp() override {
        writeText(folder, "terrain.tsx", kTsx);
        writePngHeader(folder, "art/terrain.png", 64, 32);
        writePngHeader(folder, "art/extra.png", 32, 32);
    }

    // The fatal assertions return from this function, not from the test that called it, so the
    // loops over encodings go on after a failure. The label tells which encoding a message belongs
    // to.
    static void expectGround(const MapReading& r, const std::string& label) {
        ASSERT_TRUE(r.ok()) << label << ": " << r.error;
        ASSERT_EQ(r.map.layers.size(), 1u) << label;
        const Layer& ground = r.map.layers[0];
        ASSERT_EQ(ground.cells.size(), 48u) << label;
        const std::vector<std::uint32_t> ids = groundIds();
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const Cell& c = ground.cells[i];
            // Clears the three flips and bit 28 in one step: 0x10000003 at cell 20 is expected as
            // plain 3.
            const std::uint32_t gid = ids[i] & 0x0FFFFFFFu;
            EXPECT_EQ(c.gid, gid) << label << " cell " << i;
            EXPECT_EQ(c.flippedHorizontally, (ids[i] & H) != 0) << label << " cell " << i;
            EXPECT_EQ(c.flippedVertically, (ids[i] & V) != 0) << label << " cell " << i;
            EXPECT_EQ(c.flippedDiagonally, (ids[i] & D) != 0) << label << " cell " << i;
            // Id 0 is an empty cell and belongs to no tileset, hence -1. Ids 1-8 fall to the first
            // tileset and 9-12 to the second.
            EXPECT_EQ(c.tileset, gid == 0 ? -1 : gid < 9 ? 0 : 1) << label << " cell " << i;
            // The id within the tileset counts from 0: id 8 becomes 7 in the first, id 12 becomes
            // 3 in the second.
            EXPECT_EQ(c.tileId, gid == 0  ? 0
                                : gid < 9 ? gid - 1
                                          : gid - 9)
                << label << " cell " << i;
        }
        // Checks cell(column, row) against the flat order: (7, 5) is index 5 * 8 + 7 = 47 and (4,
        // 2) is index 20. Swapped arguments would miss both.
        EXPECT_EQ(ground.cell(7, 5).gid, 12u) << label;
        EXPECT_EQ(ground.cell(4, 2).gid, 3u) << label;
    }

    TempFolder folder;
};

TEST_F(LayerEncodings, EveryXmlEncodingGivesTheSameCells) {
    // Each encoding gets a file name of its own, so the path in an error message shows which map
    // was read.
    for (const std::string& encoding : kXmlEncodings)
        expectGround(
            readMap(writeText(folder, "map-" + encoding + ".tmx", tmx(encoding, groundIds()))),
            "tmx " + encoding);
}

TEST_F(LayerEncodings, EveryJsonEncodingGivesTheSameCells) {
    for (const std::string& encoding : kJsonEncodings)
        expectGround(
            readMap(writeText(folder, "map-" + encoding + ".tmj", tmj(encoding, groundIds()))),
            "tmj " + encoding);
}

TEST_F(LayerEncodings, TilesetsResolveByFirstIdWhereverTheyAreDeclared) {
    const MapReading r = readMap(writeText(folder, "map.tmx", tmx("csv", groundIds())));
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.map.tilesets.size(), 2u);
    const Tileset& external = r.map.tilesets[0];
    EXPECT_EQ(external.firstGid, 1u);
    EXPECT_EQ(external.source, folder.file("terrain.tsx"));
    EXPECT_EQ(external.image.source, folder.file("art/terrain.png"));
    EXPECT_EQ(r.map.tilesets[1].firstGid, 9u);
    EXPECT_EQ(r.map.tilesets[1].source, "");
    // Tile 6 of the 4-column tileset image: column 2, row 1.
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(external.tileImage(6, &x, &y, &w, &h), &external.image);
    EXPECT_EQ(x, 32);
    EXPECT_EQ(y, 16);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 16);
    // Ids within the tileset run from 0 to 7, so 8 is the first one out of range and gives null.
    EXPECT_EQ(external.tileImage(8, &x, &y, &w, &h), nullptr);
}

TEST_F(LayerEncodings, ChunksOfAnInfiniteMapFlattenIntoTheGridThatCoversThem) {
    // Four 4 x 2 chunks around the origin, two of them on negative coordinates, in each
    // encoding; the grid covers x -4..3, y -2..1 (8 x 4), its cell (0, 0) at tile (-4, -2).
    for (const std::string& encoding : kXmlEncodings) {
        std::string chunks;
        const int origins[4][2] = {{-4, -2}, {0, -2}, {-4, 0}, {0, 0}};
        for (int c = 0; c < 4; ++c) {
            // A chunk has 4 * 2 = 8 cells, and only its first and last are filled. Chunk 2 holds
            // id 3 at its top left and a flipped 7 at its bottom right, so a chunk that is
            // misplaced or read with the wrong row length is noticed.
            std::vector<std::uint32_t> ids(8, 0);
            ids[0] = std::uint32_t(c + 1);
            ids[7] = std::uint32_t(c + 5) | H;
            std::string data = xmlData(encoding, ids);
            // The chunk element replaces <data>: keep its content, put the attributes on <data>.
            const std::size_t open = data.find('>') + 1, close = data.rfind("</data>");
            chunks += "<chunk x=\"" + std::to_string(origins[c][0]) + "\" y=\"" +
                      std::to_string(origins[c][1]) + "\" width=\"4\" height=\"2\">" +
                      data.substr(open, close - open) + "</chunk>";
            // The first round puts the opening data tag in front of the chunks. One tag serves all
            // four, since they share the encoding; the closing tag follows after the loop.
            if (c == 0) chunks = data.substr(0, open) + chunks;
        }
        chunks += "</data>";
        // The declared 30 x 20 differs from the 8 x 4 that the chunks cover, so the sizes checked
        // below can only come from the chunks.
        const std::string text =
            R"(<map version="1.10" orientation="orthogonal" width="30" height="20" tilewidth="16" tileheight="16" infinite="1">
 <tileset firstgid="1" source="terrain.tsx"/>
 <layer id="1" name="ground" width="30" height="20">)" +
            chunks + R"(</layer>
 <objectgroup id="2" name="things"><object id="1" x="-40" y="-8"/></objectgroup>
</map>)";
        const MapReading r = readMap(writeText(folder, "infinite-" + encoding + ".tmx", text));
        ASSERT_TRUE(r.ok()) << encoding << ": " << r.error;
        const Map& m = r.map;
        EXPECT_TRUE(m.infinite);
        EXPECT_EQ(m.width, 8) << encoding;
        EXPECT_EQ(m.height, 4) << encoding;
        EXPECT_EQ(m.originX, -4) << encoding;
        EXPECT_EQ(m.originY, -2) << encoding;
        const Layer& ground = m.layers[0];
        ASSERT_EQ(ground.cells.size(), 32u);
        EXPECT_EQ(ground.width, 8);
        for (int c = 0; c < 4; ++c) {
            // Subtracting the origin (-4, -2) turns tile coordinates into grid cells: the chunk at
            // (0, -2) starts at cell (4, 0).
            const int left = origins[c][0] + 4, top = origins[c][1] + 2;
            EXPECT_EQ(ground.cell(left, top).gid, std::uint32_t(c + 1))
                << encoding << " chunk " << c;
            // The chunk's last cell: index 7 is column 3, row 1 of its 4 x 2.
            EXPECT_EQ(ground.cell(left + 3, top + 1).gid, std::uint32_t(c + 5))
                << encoding << " chunk " << c;
            EXPECT_TRUE(ground.cell(left + 3, top + 1).flippedHorizontally) << encoding;
            EXPECT_TRUE(ground.cell(left + 1, top).empty()) << encoding;
        }
        // Objects keep Tiled's coordinates.
        EXPECT_EQ(m.layers[1].objects.at(0).x, -40);
    }
}

TEST_F(LayerEncodings, JsonChunksFlattenLikeXmlOnes) {
    // Layer a: one 16 x 16 chunk at (-16, -16), gid 1 in its top-left cell; layer b: a
    // 2 x 1 zstd chunk at (16, 0). The grid covers x -16..17, y -16..0.
    std::string ones = "1";
    // Adds 255 zeros after the 1 to make up the 256 cells of a 16 x 16 chunk.
    for (int i = 1; i < 256; ++i) ones += ",0";
    std::string zstd = jsonData("zstd", {2, 3 | V});
    // With chunks, the encoding and compression stand on the layer, so the members jsonData puts
    // before "data" are cut off here.
    zstd = zstd.substr(zstd.find("\"data\""));
    const std::string text =
        R"({ "type": "map", "orientation": "orthogonal", "width": 16, "height": 16,
  "tilewidth": 16, "tileheight": 16, "infinite": true,
  "tilesets": [ { "firstgid": 1, "source": "terrain.tsx" } ],
  "layers": [
   { "type": "tilelayer", "id": 1, "name": "a", "chunks": [
      { "x": -16, "y": -16, "width": 16, "height": 16, "data": [)" +
        ones + R"(] } ] },
   { "type": "tilelayer", "id": 2, "name": "b", "encoding": "base64", "compression": "zstd", "chunks": [
      { "x": 16, "y": 0, "width": 2, "height": 1, )" +
        zstd + R"( } ] } ] })";
    const MapReading r = readMap(writeText(folder, "infinite.tmj", text));
    ASSERT_TRUE(r.ok()) << r.error;
    // Both layers share one grid that spans all their chunks: columns -16 to 17 make 34 and rows
    // -16 to 0 make 17. Layer b's chunk at (16, 0) therefore lands at cell (32, 16).
    EXPECT_EQ(r.map.width, 34);
    EXPECT_EQ(r.map.height, 17);
    EXPECT_EQ(r.map.originX, -16);
    EXPECT_EQ(r.map.originY, -16);
    EXPECT_EQ(r.map.layers[0].cell(0, 0).gid, 1u);
    EXPECT_EQ(r.map.layers[1].cell(32, 16).gid, 2u);
    EXPECT_EQ(r.map.layers[1].cell(33, 16).gid, 3u);
    EXPECT_TRUE(r.map.layers[1].cell(33, 16).flippedVertically);
    // Layer a has no chunk here, yet its grid reaches this far and holds an empty cell.
    EXPECT_TRUE(r.map.layers[0].cell(32, 16).empty());
}

}  // namespace
}  // namespace orvex::tiled
