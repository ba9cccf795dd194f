// Maps the tests write to cover what Debian's samples lack, drawn by orvex-mapview and by
// Tiled's tmxrasterizer and compared pixel by pixel: every layer encoding (zstd too), an
// external tileset with an animated tile run to known times, all eight flips, layer and
// group offsets, a tileset's tile offset, a hidden layer and an object layer. The maps
// have no wrap property: Tiled does not wrap, and a wrapped layer's offset would bring its
// far edge round into the picture. The tileset
// is an RGBA PNG with transparent (alpha 0) corners, so keyed flips are seen too. A second
// map blends: a tileset of soft edges (every alpha) in every flip, translucent layers in a
// translucent group, an image layer of opacity below 1 and a layer of opacity 0.
// tmxrasterizer has no camera and ignores parallax factors, as orvex-mapview's whole-map
// picture does; the factors' formula is checked in tests/world_tiled_world.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TiledComparison.h"
#include "TiledFiles.h"
#include "support/PngWriter.h"
#include "support/TempFolder.h"

namespace {

using orvex::testing::TempFolder;

constexpr int kTile = 8;                // pixels
constexpr int kColumns = 8, kRows = 6;  // cells of the map

// 4 x 2 tiles of 8 x 8, each a gradient of its own colour, so that every flip shows; the
// tiles of the lower row have a transparent top-left corner.
void writeTileset(const TempFolder& folder) {
    const int bases[8][3] = {{200, 0, 0},   {0, 160, 0},   {0, 0, 200},  {150, 150, 0},
                             {0, 150, 150}, {150, 0, 150}, {90, 90, 90}, {220, 120, 40}};
    orvex::testing::PngImage image;
    image.width = 4 * kTile;
    image.height = 2 * kTile;
    image.colourType = 6;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const int tile = (y / kTile) * 4 + x / kTile, tx = x % kTile, ty = y % kTile;
            const bool clear = tile >= 4 && tx + ty < 5;
            image.samples.insert(
                image.samples.end(),
                {std::uint16_t(bases[tile][0] + tx * 6), std::uint16_t(bases[tile][1] + ty * 6),
                 std::uint16_t(bases[tile][2] + tx * ty), std::uint16_t(clear ? 0 : 255)});
        }
    folder.write("tiles.png", orvex::testing::encodePng(image));
    // Tile 0 runs red 100 ms, green 30 ms, blue 70 ms: a cycle of 200 ms.
    orvex::testing::writeText(
        folder, "tiles.tsx",
        "<?xml version=\"1.0\"?>\n<tileset version=\"1.8\" name=\"tiles\" tilewidth=\"8\" "
        "tileheight=\"8\" tilecount=\"8\" columns=\"4\">\n"
        " <properties><property name=\"kind\" value=\"ground\"/></properties>\n"
        " <image source=\"tiles.png\" width=\"32\" height=\"16\"/>\n"
        " <tile id=\"0\"><animation><frame tileid=\"0\" duration=\"100\"/><frame tileid=\"1\" "
        "duration=\"30\"/><frame tileid=\"2\" duration=\"70\"/></animation></tile>\n"
        "</tileset>\n");
}

constexpr std::uint32_t kH = 0x80000000u, kV = 0x40000000u, kD = 0x20000000u;

// The cells of one layer: tile (c + r + first) % count, flipped as flips[c % 8] says.
std::vector<std::uint32_t> cells(std::uint32_t first, std::uint32_t count, bool holes) {
    const std::uint32_t flips[8] = {0, kH, kV, kD, kH | kV, kH | kD, kV | kD, kH | kV | kD};
    std::vector<std::uint32_t> gids;
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            const bool empty = holes && (c + 2 * r) % 5 == 0;
            gids.push_back(
                empty ? 0 : (std::uint32_t(c + r) % count + first) | flips[std::size_t(c + r) % 8]);
        }
    return gids;
}

std::string layer(const std::string& name, const std::string& encoding,
                  const std::vector<std::uint32_t>& gids, const std::string& attributes = "") {
    return "  <layer name=\"" + name + "\" width=\"8\" height=\"6\"" + attributes + ">" +
           orvex::testing::xmlData(encoding, gids) + "</layer>\n";
}

// One map in that encoding: a ground layer of every tile and flip (animated tile 0 among
// them), a group (offset 3,2, parallax 0.5) holding a keyed layer with holes, a layer of
// offset -5,4 from an embedded tileset with a tile offset, a hidden layer and objects.
std::string writeMap(const TempFolder& folder, const std::string& encoding) {
    const std::string text =
        "<?xml version=\"1.0\"?>\n<map version=\"1.8\" orientation=\"orthogonal\" "
        "renderorder=\"right-down\" width=\"8\" height=\"6\" tilewidth=\"8\" tileheight=\"8\" "
        "infinite=\"0\" backgroundcolor=\"#203040\">\n"
        " <tileset firstgid=\"1\" source=\"tiles.tsx\"/>\n"
        " <tileset firstgid=\"9\" name=\"shifted\" tilewidth=\"8\" tileheight=\"8\" "
        "tilecount=\"8\" columns=\"4\"><tileoffset x=\"2\" y=\"-3\"/>"
        "<image source=\"tiles.png\" width=\"32\" height=\"16\"/></tileset>\n" +
        layer("ground", encoding, cells(1, 4, false)) +
        " <group name=\"scenery\" offsetx=\"3\" offsety=\"2\" parallaxx=\"0.5\">\n" +
        layer("over", encoding, cells(5, 4, true), " parallaxy=\"0.25\"") + " </group>\n" +
        layer("top", encoding, cells(13, 4, true), " offsetx=\"-5\" offsety=\"4\"") +
        layer("hidden", encoding, cells(1, 8, false), " visible=\"0\"") +
        " <objectgroup name=\"spawns\"><object id=\"1\" x=\"4\" y=\"4\" width=\"20\" "
        "height=\"10\"/><object id=\"2\" gid=\"3\" x=\"16\" y=\"40\" width=\"8\" "
        "height=\"8\"/></objectgroup>\n"
        "</map>\n";
    return orvex::testing::writeText(folder, "map-" + encoding + ".tmx", text);
}

TEST(GeneratedMapsDrawn, AsTiledDrawsThemInEveryEncodingAndAtEveryTime) {
    if (orvex::testing::tmxrasterizer().empty())
        GTEST_SKIP() << "tmxrasterizer was not found (scripts/install-deps.sh installs Debian's "
                        "tiled)";
    TempFolder folder;
    writeTileset(folder);
    for (const std::string& encoding : orvex::testing::kXmlEncodings) {
        const std::string map = writeMap(folder, encoding);
        // Frames change at 100 and 130 ms; 200 starts the cycle again. The engine shows the
        // next frame from the moment the last one's duration is over; Tiled's clock moves
        // on only once the time is past it, so at 100 ms Tiled still shows the first frame
        // and shows at 101 what the engine shows at 100.
        const struct {
            std::uint32_t orvexMs, tiledMs;
        } times[] = {{0, 0},     {99, 99},   {100, 101}, {101, 101},
                     {129, 129}, {130, 131}, {250, 250}, {100370, 100371}};
        for (const auto& t : times) {
            SCOPED_TRACE(encoding + " at " + std::to_string(t.orvexMs) + " ms");
            const orvex::testing::Comparison c = orvex::testing::compareWithTiled(
                map, "generated-" + encoding + "-" + std::to_string(t.orvexMs), t.orvexMs,
                "tiled-differences", t.tiledMs);
            ASSERT_TRUE(c.drawn) << c.failure;
            EXPECT_EQ(c.blended, 0) << c.summary();
            EXPECT_EQ(c.differ, 0) << c.summary();
        }
    }
}

// 4 x 2 tiles of 8 x 8 whose alpha runs from 0 at the top-left corner to 255 at the
// bottom-right, each tile a colour of its own, so that the flips of soft edges show.
void writeSoftTiles(const TempFolder& folder) {
    orvex::testing::PngImage image;
    image.width = 4 * kTile;
    image.height = 2 * kTile;
    image.colourType = 6;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const int tile = (y / kTile) * 4 + x / kTile, tx = x % kTile, ty = y % kTile;
            image.samples.insert(
                image.samples.end(),
                {std::uint16_t(40 + tile * 25), std::uint16_t(200 - tx * 20),
                 std::uint16_t(30 + ty * 25), std::uint16_t(std::min(255, (tx + ty) * 19))});
        }
    folder.write("soft.png", orvex::testing::encodePng(image));
}

TEST(GeneratedMapsDrawn, TranslucentLayersAndSoftEdgesBlendAsTiledBlendsThem) {
    if (orvex::testing::tmxrasterizer().empty())
        GTEST_SKIP() << "tmxrasterizer was not found (scripts/install-deps.sh installs Debian's "
                        "tiled)";
    TempFolder folder;
    writeTileset(folder);
    writeSoftTiles(folder);
    const std::string soft =
        " <tileset firstgid=\"9\" name=\"soft\" tilewidth=\"8\" tileheight=\"8\" "
        "tilecount=\"8\" columns=\"4\"><image source=\"soft.png\" width=\"32\" "
        "height=\"16\"/></tileset>\n";
    const std::string map = orvex::testing::writeText(
        folder, "blended.tmx",
        "<?xml version=\"1.0\"?>\n<map version=\"1.8\" orientation=\"orthogonal\" "
        "renderorder=\"right-down\" width=\"8\" height=\"6\" tilewidth=\"8\" "
        "tileheight=\"8\" infinite=\"0\" backgroundcolor=\"#203040\">\n"
        " <tileset firstgid=\"1\" source=\"tiles.tsx\"/>\n" +
            soft + layer("ground", "csv", cells(2, 4, false)) +
            layer("edges", "csv", cells(9, 8, true)) + " <group name=\"veil\" opacity=\"0.5\">\n" +
            layer("mist", "csv", cells(9, 8, false), " opacity=\"0.6\" offsetx=\"3\"") +
            layer("keyed", "csv", cells(5, 4, true), " opacity=\"0.8\"") + " </group>\n" +
            layer("gone", "csv", cells(1, 8, false), " opacity=\"0\"") +
            " <imagelayer name=\"glass\" offsetx=\"20\" offsety=\"10\" opacity=\"0.3\">"
            "<image source=\"soft.png\" width=\"32\" height=\"16\"/></imagelayer>\n"
            "</map>\n");
    const orvex::testing::Comparison c =
        orvex::testing::compareWithTiled(map, "generated-blended", 0, "tiled-differences");
    ASSERT_TRUE(c.drawn) << c.failure;
    EXPECT_GT(c.blended, 0) << c.summary();
    EXPECT_EQ(c.differ, 0) << c.summary();
    EXPECT_EQ(c.apart, 0) << c.summary();
}

}  // namespace
