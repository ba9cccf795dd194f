// orvex-mapview as a user runs it, with no driver named and no display: small maps over
// BMP tilesets of solid 4 x 4 tiles, drawn into PNG files that are read back with libpng
// and compared pixel by pixel with the picture the map describes.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/BmpWriter.h"
#include "support/ReadBack.h"
#include "support/TempFolder.h"

namespace {

using orvex::platform::ColorRef;
using orvex::platform::rgb;

// One colour for each tile of the tilesets, tile i at x = 4i.
const std::vector<ColorRef> kTiles = {rgb(200, 0, 0),   rgb(0, 200, 0),    rgb(0, 0, 200),
                                      rgb(200, 200, 0), rgb(0, 200, 200),  rgb(200, 0, 200),
                                      rgb(90, 90, 90),  rgb(250, 250, 250)};
const ColorRef kBackground = rgb(10, 20, 30);  // the maps' background colour
const ColorRef kKey = rgb(255, 0, 255);        // the keyed tileset's transparent colour

struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

struct Png {
    std::int32_t width = 0, height = 0;
    std::vector<ColorRef> pixels;  // row by row
};

class MapViewTest : public ::testing::Test {
protected:
    orvex::testing::TempFolder folder;

    void SetUp() override {
        bmp("tiles.bmp", [](std::int32_t x, std::int32_t) { return kTiles[std::size_t(x / 4)]; });
        // Tile 0 all transparent, tile 1 white with a transparent left half.
        bmp("keyed.bmp", [](std::int32_t x, std::int32_t) { return x < 6 ? kKey : kTiles[7]; });
    }

    void bmp(const std::string& name,
             const std::function<ColorRef(std::int32_t, std::int32_t)>& paint) {
        orvex::testing::BmpImage image;
        image.width = name == "keyed.bmp" ? 8 : 32;
        image.height = 4;
        for (std::int32_t y = 0; y < image.height; ++y)
            for (std::int32_t x = 0; x < image.width; ++x) image.pixels.push_back(paint(x, y));
        folder.write(name, orvex::testing::encodeBmp(image));
    }

    // A map of columns x rows 4-pixel cells; gid 1 is tiles.bmp's tile 0, gid 9 keyed.bmp's.
    std::string map(std::int32_t columns, std::int32_t rows, const std::string& layers,
                    const std::string& tileAnimations = "") {
        const std::string text =
            "<?xml version=\"1.0\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" width=\"" +
            std::to_string(columns) + "\" height=\"" + std::to_string(rows) +
            "\" tilewidth=\"4\" tileheight=\"4\" backgroundcolor=\"#0a141e\">\n"
            "<tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"4\" tileheight=\"4\" "
            "tilecount=\"8\" columns=\"8\"><image source=\"tiles.bmp\" width=\"32\" "
            "height=\"4\"/>" +
            tileAnimations +
            "</tileset>\n<tileset firstgid=\"9\" name=\"keyed\" tilewidth=\"4\" tileheight=\"4\" "
            "tilecount=\"2\" columns=\"2\"><image source=\"keyed.bmp\" trans=\"ff00ff\" "
            "width=\"8\" height=\"4\"/></tileset>\n" +
            layers + "\n</map>\n";
        const std::string path = folder.file("map.tmx");
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // The viewer with no driver named and no display to open: a window would fail it.
    Outcome view(const std::vector<std::string>& arguments) {
        std::string command = "env -u ORVEX_DRIVER -u DISPLAY -u WAYLAND_DISPLAY '" +
                              std::string(ORVEX_MAPVIEW) + "'";
        for (const std::string& argument : arguments) command += " '" + argument + "'";
        command += " >'" + folder.file("stdout") + "' 2>'" + folder.file("stderr") + "'";
        Outcome run;
        const int status = std::system(command.c_str());
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = orvex::testing::readFile(folder.file("stdout"));
        run.err = orvex::testing::readFile(folder.file("stderr"));
        return run;
    }

    Png drawn(const std::vector<std::string>& arguments) {
        const Outcome run = view(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return readPng(folder.file("out.png"));
    }

    static Png readPng(const std::string& path) {
        Png picture;
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
        image.format = PNG_FORMAT_RGB;
        std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return picture;
        picture.width = std::int32_t(image.width);
        picture.height = std::int32_t(image.height);
        for (std::size_t i = 0; i + 2 < bytes.size(); i += 3)
            picture.pixels.push_back(rgb(bytes[i], bytes[i + 1], bytes[i + 2]));
        return picture;
    }
};

std::string layer(const std::string& name, std::int32_t columns, std::int32_t rows,
                  const std::vector<int>& gids, const std::string& attributes = "") {
    std::string csv;
    for (std::size_t i = 0; i < gids.size(); ++i) csv += (i ? "," : "") + std::to_string(gids[i]);
    return "<layer name=\"" + name + "\" width=\"" + std::to_string(columns) + "\" height=\"" +
           std::to_string(rows) + "\"" + attributes + "><data encoding=\"csv\">" + csv +
           "</data></layer>";
}

// Compares every pixel, naming the first that differs.
void expectPicture(const Png& actual, std::int32_t width, std::int32_t height,
                   const std::function<ColorRef(std::int32_t, std::int32_t)>& expected) {
    ASSERT_EQ(actual.width, width);
    ASSERT_EQ(actual.height, height);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            ASSERT_EQ(actual.pixels[std::size_t(y * width + x)], expected(x, y))
                << "pixel (" << x << ", " << y << ")";
}

TEST_F(MapViewTest, DrawsTheWholeMapAsTiledShowsIt) {
    // 3 x 2 cells: a ground layer with a hole where the background shows; over it a keyed
    // layer whose parallax factor, taken as 1, leaves it in place; a hidden layer and an
    // object layer, neither drawn.
    map(3, 2,
        layer("ground", 3, 2, {1, 2, 3, 4, 0, 6}) +
            layer("over", 3, 2, {10, 9, 0, 0, 0, 10}, " parallaxx=\"0.5\" parallaxy=\"2\"") +
            layer("hidden", 3, 2, {8, 8, 8, 8, 8, 8}, " visible=\"0\"") +
            "<objectgroup name=\"spawns\"><object id=\"1\" gid=\"8\" x=\"0\" y=\"8\" width=\"4\" "
            "height=\"4\"/></objectgroup>");
    const std::vector<int> ground = {1, 2, 3, 4, 0, 6};
    const std::vector<int> over = {10, 9, 0, 0, 0, 10};
    expectPicture(drawn({folder.file("map.tmx"), folder.file("out.png")}), 12, 8,
                  [&](std::int32_t x, std::int32_t y) {
                      const std::size_t cell = std::size_t((y / 4) * 3 + x / 4);
                      if (over[cell] == 10 && x % 4 >= 2) return kTiles[7];
                      return ground[cell] ? kTiles[std::size_t(ground[cell] - 1)] : kBackground;
                  });
    // The picture is the only file the run leaves.
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"keyed.bmp", "map.tmx", "out.png", "stderr", "stdout",
                                              "tiles.bmp"}));
}

TEST_F(MapViewTest, TimeRunsTheTileAnimationsFirst) {
    // Tile 0 runs red 100 ms, green 30 ms, blue 70 ms: a cycle of 200 ms.
    const std::string animation =
        "<tile id=\"0\"><animation><frame tileid=\"0\" duration=\"100\"/><frame tileid=\"1\" "
        "duration=\"30\"/><frame tileid=\"2\" duration=\"70\"/></animation></tile>";
    map(2, 1, layer("t", 2, 1, {1, 4}), animation);
    const struct {
        const char* ms;
        std::size_t tile;
    } cases[] = {{"0", 0},   {"99", 0},  {"100", 1},    {"129", 1},
                 {"130", 2}, {"200", 0}, {"2000110", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("--time ") + c.ms);
        expectPicture(drawn({"--time", c.ms, folder.file("map.tmx"), folder.file("out.png")}), 8, 4,
                      [&](std::int32_t x, std::int32_t) { return kTiles[x < 4 ? c.tile : 3]; });
    }
}

TEST_F(MapViewTest, ViewDrawsOneScreenWithTheParallaxFactors) {
    // 8 x 2 cells: the near layer fills the top row, the far one (factor 0.5 across) the
    // bottom row. A view of 8 x 8 at x = 8 has its centre at 12, so the far layer is drawn
    // as if the centre stood at 6: two pixels in, half a tile.
    std::vector<int> near(16, 0), far(16, 0);
    for (int i = 0; i < 8; ++i) {
        near[std::size_t(i)] = i + 1;
        far[std::size_t(8 + i)] = 8 - i;
    }
    map(8, 2, layer("far", 8, 2, far, " parallaxx=\"0.5\"") + layer("near", 8, 2, near));
    expectPicture(drawn({"--view", "8,0,8,8", folder.file("map.tmx"), folder.file("out.png")}), 8,
                  8, [](std::int32_t x, std::int32_t y) {
                      if (y < 4) return kTiles[std::size_t((x + 8) / 4)];
                      return kTiles[std::size_t(7 - (x + 2) / 4)];
                  });
}

TEST_F(MapViewTest, AMapThatCannotBeLoadedEndsWithItsReason) {
    const std::string missing = folder.file("missing.tmx");
    Outcome run = view({missing, folder.file("out.png")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(
        orvex::testing::hasLine(run.err, missing + ": cannot be opened: No such file or directory"))
        << run.err;
    EXPECT_FALSE(std::filesystem::exists(folder.file("out.png")));

    // A tileset image that is there but no bitmap: the picture loader's reason, no picture.
    map(1, 1, layer("t", 1, 1, {1}));
    std::ofstream(folder.file("tiles.bmp"), std::ios::binary) << "not a bitmap";
    run = view({folder.file("map.tmx"), folder.file("out.png")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("tiles.bmp"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(folder.file("out.png")));
}

TEST_F(MapViewTest, BadArgumentsGetTheUsageLine) {
    const std::string usage = "usage: orvex-mapview [--time MS] [--view X,Y,W,H] MAP OUT.png";
    map(1, 1, layer("t", 1, 1, {1}));
    const std::string m = folder.file("map.tmx"), out = folder.file("out.png");
    const std::vector<std::vector<std::string>> cases = {
        {},
        {m},
        {m, out, out},
        {"--frobnicate", m, out},
        {"--time", "soon", m, out},
        {"--time", "-5", m, out},
        {m, out, "--time"},
        {"--view", "1,2,3", m, out},
        {"--view", "0,0,0,8", m, out},
        {"--view", "0,0,8,8,8", m, out},
        {"--view", "a,0,8,8", m, out},
    };
    for (const auto& arguments : cases) {
        std::string shown;
        for (const std::string& a : arguments) shown += " " + a;
        SCOPED_TRACE("arguments:" + shown);
        const Outcome run = view(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(orvex::testing::hasLine(run.err, usage)) << run.err;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    const Outcome help = view({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(orvex::testing::hasLine(help.out, usage)) << help.out;
}

}  // namespace
