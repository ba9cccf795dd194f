// orvex-mapview MAP OUT.png: a Tiled map drawn as the engine draws it, one frame on the
// headless driver at 32 bits, saved as a PNG. It is a game of the engine like any other,
// on the public API, with a main of its own for its command line: the settings the driver
// reads are in place before the game object (and with it the display) is made.
#include <cstdint>
#include <iostream>
#include <string>

#include "Arguments.h"
#include "Capture.h"
#include "orvex.h"

namespace mapview {
namespace {

// Draws one frame of the map and ends; the driver captures it.
class MapView : public orvex::OrvexGame {
public:
    MapView(const Request& shown, std::int32_t screenW, std::int32_t screenH)
        : request(shown), width(screenW), height(screenH) {}

    void init() override {
        orvex::setScreenMode(width, height, 32);
        OrvexGame::init();
        orvex::TiledMap loaded = orvex::loadTiledMap(request.map.c_str());
        orvex::activeWorld = loaded.world;
        // The whole map as Tiled's own renderer shows it, or one screen as a game sees it.
        loaded.world->setParallax(request.view);
        if (request.view)
            loaded.world->setViewPosition(orvex::screenToWorldX(request.viewX, true),
                                          orvex::screenToWorldY(request.viewY, true));
        loaded.world->advanceAnimations(request.timeMs);
    }
    void frame() override { requestExit(); }

private:
    Request request;
    std::int32_t width, height;
};

int run(const Request& request) {
    // The map is read first, alone: the screen takes its size, which the world needs set
    // before it is made.
    const orvex::tiled::MapReading reading = orvex::tiled::readMap(request.map);
    if (!reading.ok()) {
        std::cerr << reading.error << std::endl;
        return 1;
    }
    const std::int64_t width = request.view ? request.viewWidth : reading.map.pixelWidth();
    const std::int64_t height = request.view ? request.viewHeight : reading.map.pixelHeight();
    if (width < 1 || height < 1) {
        std::cerr << request.map << ": the map has no pixels to draw" << std::endl;
        return 1;
    }
    const Capture capture(request.out);
    if (!capture.ok()) {
        std::cerr << capture.failure() << std::endl;
        return 1;
    }
    capture.prepareDriver();
    // The engine's one game, made here rather than before main so that the display it
    // opens is the headless one asked for above.
    static MapView viewer(request, std::int32_t(width), std::int32_t(height));
    if (orvex::runMain() != 0) return 1;  // the engine has said why
    std::string error;
    if (!capture.deliver(&error)) {
        std::cerr << error << std::endl;
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace mapview

int main(int argc, char** argv) {
    mapview::Request request;
    std::string error;
    if (!mapview::parseArguments(argc, argv, &request, &error)) {
        std::cerr << "orvex-mapview: " << error << "\n" << mapview::kUsage << std::endl;
        return 2;
    }
    if (request.help) {
        std::cout << mapview::kUsage << "\n"
                  << "Draws the Tiled map MAP as the engine draws it into the PNG file OUT.png:\n"
                  << "the whole map at its pixel size, parallax factors taken as 1, or with\n"
                  << "  --view X,Y,W,H  a W x H screen whose top-left is at map pixel X,Y,\n"
                  << "                  parallax factors applied;\n"
                  << "  --time MS       the tile animations run for MS milliseconds first.\n"
                  << "Exit codes: 0 drawn, 1 the map or the picture failed, 2 bad arguments."
                  << std::endl;
        return 0;
    }
    return mapview::run(request);
}
