// Small Tiled maps with BMP tilesets that the tests write themselves, loaded as worlds on
// the headless driver (at 32 bits unless told), and the back buffer's pixels read back as
// colours.
#pragma once

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/Display.h"
#include "platform/platform.h"
#include "support/BmpWriter.h"
#include "support/HeadlessGame.h"
#include "support/Pixels.h"
#include "support/TempFolder.h"
#include "world/TiledMap.h"

namespace tiledworld {

using orvex::platform::ColorRef;
using orvex::platform::rgb;

// The colour of a tileset pixel: a function of its place in the image.
using Paint = std::function<ColorRef(std::int32_t x, std::int32_t y)>;

class Fixture {
public:
    explicit Fixture(int screenWidth = 64, int screenHeight = 32, int depth = 32)
        : game(screenWidth, screenHeight, depth) {}

    // A 24-bit BMP of w x h pixels painted by paint; its path.
    std::string bmp(const std::string& name, std::int32_t w, std::int32_t h, const Paint& paint) {
        orvex::testing::BmpImage image;
        image.width = w;
        image.height = h;
        image.bits = 24;
        for (std::int32_t y = 0; y < h; ++y)
            for (std::int32_t x = 0; x < w; ++x) image.pixels.push_back(paint(x, y));
        return folder.write(name, orvex::testing::encodeBmp(image));
    }
    // A text file; its path.
    std::string text(const std::string& name, const std::string& content) {
        const std::string path = folder.file(name);
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    // An orthogonal map of columns x rows cells of tile x tile pixels around inside.
    std::string map(const std::string& inside, std::int32_t columns, std::int32_t rows,
                    std::int32_t tile = 4, const std::string& attributes = "",
                    const std::string& name = "map.tmx") {
        return text(name,
                    "<?xml version=\"1.0\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" "
                    "width=\"" +
                        std::to_string(columns) + "\" height=\"" + std::to_string(rows) +
                        "\" tilewidth=\"" + std::to_string(tile) + "\" tileheight=\"" +
                        std::to_string(tile) + "\"" + attributes + ">\n" + inside + "\n</map>\n");
    }
    // Loads the map quietly; the world becomes the active world, which the game's end
    // deletes.
    orvex::TiledMap load(const std::string& path) {
        orvex::testing::CapturedOutput quiet;
        orvex::TiledMap loaded = orvex::loadTiledMap(path.c_str());
        delete orvex::activeWorld;
        orvex::activeWorld = loaded.world;
        return loaded;
    }
    // Draws the active world once, as the engine does at the start of a frame.
    void draw() { orvex::activeWorld->draw(); }

    // The colour the back buffer shows at (x, y).
    ColorRef shown(std::int32_t x, std::int32_t y) const {
        const orvex::platform::Surface& s = *orvex::backBuffer;
        return orvex::platform::pixelToColour(s.format(), orvex::testing::rawPixel(s, x, y),
                                              s.palette());
    }

    orvex::testing::HeadlessGame game;
    orvex::testing::TempFolder folder;
};

// A <tileset> of tile x tile pixels cut from an image of w x h pixels.
inline std::string tileset(std::uint32_t firstGid, const std::string& image, std::int32_t w,
                           std::int32_t h, std::int32_t tile = 4,
                           const std::string& attributes = "", const std::string& inside = "",
                           const std::string& imageAttributes = "") {
    const std::int32_t columns = w / tile;
    return "<tileset firstgid=\"" + std::to_string(firstGid) + "\" name=\"" + image +
           "\" tilewidth=\"" + std::to_string(tile) + "\" tileheight=\"" + std::to_string(tile) +
           "\" tilecount=\"" + std::to_string(columns * (h / tile)) + "\" columns=\"" +
           std::to_string(columns) + "\"" + attributes + "><image source=\"" + image +
           "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"" +
           imageAttributes + "/>" + inside + "</tileset>";
}

// A tile layer of columns x rows cells in CSV.
inline std::string layer(const std::string& name, std::int32_t columns, std::int32_t rows,
                         const std::vector<std::uint32_t>& gids, const std::string& attributes = "",
                         const std::string& properties = "") {
    std::string csv;
    for (std::size_t i = 0; i < gids.size(); ++i) csv += (i ? "," : "") + std::to_string(gids[i]);
    return "<layer name=\"" + name + "\" width=\"" + std::to_string(columns) + "\" height=\"" +
           std::to_string(rows) + "\"" + attributes + ">" + properties + "<data encoding=\"csv\">" +
           csv + "</data></layer>";
}

// A <properties> element with one bool property.
inline std::string boolProperty(const std::string& name, bool value) {
    return "<properties><property name=\"" + name + "\" type=\"bool\" value=\"" +
           (value ? "true" : "false") + "\"/></properties>";
}

// One solid colour for each 4 x 4 tile of an image, by tile index (row by row).
inline Paint solidTiles(const std::vector<ColorRef>& colours, std::int32_t columns,
                        std::int32_t tile = 4) {
    return [=](std::int32_t x, std::int32_t y) {
        return colours[std::size_t((y / tile) * columns + x / tile)];
    };
}

constexpr std::uint32_t kFlipH = 0x80000000u, kFlipV = 0x40000000u, kFlipD = 0x20000000u;

}  // namespace tiledworld
