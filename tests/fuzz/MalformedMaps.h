// Tiled maps for robustness runs, all made here: small valid maps (XML in every encoding,
// JSON, an infinite one, objects over a template) beside the tileset, template and image
// they reference, each map cut at many lengths and damaged at many bytes.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "world_tiled/TiledFiles.h"

namespace orvex::testing {

// Builds small Tiled maps as text in memory and derives damaged variants from them. The maps refer
// to tiles.tsx, thing.tx and tiles.png by bare file name, so writeMapSupport must have filled a
// folder before a map in it is read. validMaps makes one text per XML and JSON encoding plus an
// infinite map, and malformedMaps cuts and overwrites those same texts. The name carried with each
// text labels a failing case and becomes the file name in the seed writer.
struct MapText {
    std::string name;
    std::string text;
};

// The files the maps reference, written into the folder the maps are read from.
inline void writeMapSupport(const TempFolder& folder) {
    // The size has to agree with the tileset below: 32 x 32 pixels in 16 x 16 tiles give 2 columns
    // and 2 rows, hence tilecount 4.
    writePngHeader(folder, "tiles.png", 32, 32);
    writeText(
        folder, "tiles.tsx",
        "<tileset name=\"tiles\" tilewidth=\"16\" tileheight=\"16\" tilecount=\"4\" columns=\"2\">"
        "<image source=\"tiles.png\" trans=\"ff00ff\"/><tile id=\"1\"><animation>"
        "<frame tileid=\"1\" duration=\"100\"/><frame tileid=\"2\" duration=\"50\"/></animation>"
        "<properties><property name=\"p\" type=\"int\" "
        "value=\"1\"/></properties></tile></tileset>");
    writeText(
        folder, "thing.tx",
        "<template><tileset firstgid=\"1\" source=\"tiles.tsx\"/><object name=\"t\" gid=\"3\" "
        "width=\"16\" height=\"16\"/></template>");
}

inline std::vector<MapText> validMaps() {
    // Eight cells for a 4 x 2 layer. The top three bits are Tiled's flip flags: 2 | 0x80000000 is
    // tile 2 flipped horizontally. 0 is an empty cell, and with firstgid 1 and four tiles, 4 is
    // the highest number that resolves.
    const std::vector<std::uint32_t> ids = {
        1, 2 | 0x80000000u, 3 | 0x40000000u, 4 | 0x20000000u, 0, 1, 2, 3};
    std::vector<MapText> maps;
    const std::string head =
        "<?xml version=\"1.0\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" width=\"4\" "
        "height=\"2\" "
        "tilewidth=\"16\" tileheight=\"16\" backgroundcolor=\"#ff203040\">\n"
        " <properties><property name=\"wrap\" type=\"bool\" value=\"true\"/>"
        "<property name=\"c\" type=\"class\"><properties><property name=\"x\" type=\"float\" "
        "value=\"2.5\"/>"
        "</properties></property></properties>\n"
        " <tileset firstgid=\"1\" source=\"tiles.tsx\"/>\n";
    for (const std::string& encoding : kXmlEncodings)
        maps.push_back(
            {"map-" + encoding + ".tmx",
             head +
                 " <group id=\"1\" name=\"g\" opacity=\"0.5\" parallaxx=\"0.5\">\n  <layer "
                 "id=\"2\" "
                 "name=\"l\" width=\"4\" height=\"2\" offsetx=\"3\">" +
                 xmlData(encoding, ids) +
                 "</layer>\n </group>\n <objectgroup id=\"3\" name=\"o\">\n"
                 "  <object id=\"1\" x=\"1\" y=\"2\"><polygon points=\"0,0 4,0 2,3\"/></object>\n"
                 "  <object id=\"2\" template=\"thing.tx\" x=\"8\"/>\n"
                 "  <object id=\"3\"><text wrap=\"1\">hi</text></object>\n </objectgroup>\n"
                 " <imagelayer id=\"4\" repeatx=\"1\"><image "
                 "source=\"tiles.png\"/></imagelayer>\n</map>\n"});
    // The chunks meet only at a corner: one covers x -4 to -1 and y -2 to -1, the other x 0 to 3
    // and y 0 to 1. Together they span 8 x 4 cells, more than the map's stated 4 x 2.
    maps.push_back(
        {"infinite.tmx",
         "<map orientation=\"orthogonal\" width=\"4\" height=\"2\" tilewidth=\"16\" "
         "tileheight=\"16\" "
         "infinite=\"1\"><tileset firstgid=\"1\" source=\"tiles.tsx\"/><layer id=\"1\" name=\"l\">"
         "<data encoding=\"csv\"><chunk x=\"-4\" y=\"-2\" width=\"4\" "
         "height=\"2\">1,2,3,4,0,0,0,0</chunk>"
         "<chunk x=\"0\" y=\"0\" width=\"4\" "
         "height=\"2\">4,3,2,1,0,0,0,0</chunk></data></layer></map>\n"});
    for (const std::string& encoding : kJsonEncodings)
        maps.push_back(
            {"map-" + encoding + ".tmj",
             "{ \"type\": \"map\", \"orientation\": \"orthogonal\", \"width\": 4, \"height\": 2,\n"
             "  \"tilewidth\": 16, \"tileheight\": 16, \"properties\": [ { \"name\": \"l\", "
             "\"type\": "
             "\"list\", \"value\": [ { \"type\": \"int\", \"value\": 1 } ] } ],\n"
             "  \"tilesets\": [ { \"firstgid\": 1, \"source\": \"tiles.tsx\" } ],\n"
             "  \"layers\": [ { \"type\": \"tilelayer\", \"id\": 1, \"name\": \"l\", \"width\": 4, "
             "\"height\": 2, " +
                 jsonData(encoding, ids) +
                 " },\n   { \"type\": \"objectgroup\", \"id\": 2, \"objects\": [ { \"id\": 1, "
                 "\"template\": \"thing.tx\", \"polyline\": [ { \"x\": 1, \"y\": 2 } ] } ] } ] "
                 "}\n"});
    return maps;
}

// Each valid map cut at many lengths, and with single bytes changed to characters that
// matter to the syntax or the numbers.
inline std::vector<MapText> malformedMaps() {
    std::vector<MapText> maps;
    // The standard fixes the sequence of mt19937, so a fixed seed with plain modulo repeats the
    // same cases everywhere. An added draw or map shifts the byte cases after it.
    std::mt19937 random(20270104);
    const char kBytes[] = {'<', '>', '"', '=', '/', '{', '}',  '[',    ']',
                           ',', ':', '-', '9', '0', 'A', '\0', '\xFF', '\n'};
    for (const MapText& valid : validMaps()) {
        const std::size_t size = valid.text.size();
        // The step allows at most 48 cuts a map: 1000 bytes give a step of 21 and cuts at 0, 21
        // and so on to 987. The full length is never reached.
        for (std::size_t cut = 0; cut < size; cut += 1 + size / 48)
            maps.push_back({valid.name + "-cut" + std::to_string(cut), valid.text.substr(0, cut)});
        for (int i = 0; i < 96; ++i) {
            std::string damaged = valid.text;
            const std::size_t at = random() % size;
            // The draw may pick the byte already there and leave the map valid, so callers must
            // accept either outcome.
            damaged[at] = kBytes[random() % sizeof kBytes];
            maps.push_back({valid.name + "-byte" + std::to_string(at), damaged});
        }
    }
    return maps;
}

}  // namespace orvex::testing
