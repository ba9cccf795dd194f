#include "world/TiledMapWorld.h"

#include "core/Display.h"
#include "core/Game.h"
#include "platform/display/Surface.h"
#include "platform/drawing/DeviceContext.h"
#include "world/MapLayout.h"
#include "world/ParallaxSupportingWorld.h"
#include "world/tiled/TileAnimation.h"

namespace orvex {

TiledMapWorld::TiledMapWorld() : clock(new tiled::AnimationClock) {}

TiledMapWorld::~TiledMapWorld() {
    for (Layer& layer : layers) delete layer.world;
}

namespace {
// Tiled leaves the pixels no layer covers as they are; here they are the background
// colour, so that nothing of the last frame shows through.
void fillScreen(const tiled::Colour& colour) {
    platform::DeviceContext* dc = nullptr;
    if (backBuffer == nullptr || backBuffer->getDC(&dc) != platform::kOk) return;
    platform::Brush* brush =
        platform::createSolidBrush(platform::rgb(colour.red, colour.green, colour.blue));
    dc->fillRect(platform::Rect{0, 0, screenWidth, screenHeight}, brush);
    platform::deleteBrush(brush);
    backBuffer->releaseDC(dc);
}
}  // namespace

void TiledMapWorld::placeLayer(const Layer& layer) {
    // Tiled's rule, on the view's centre: the layer is drawn as if that centre stood at
    // origin + (centre - origin) * factor; its own offset then moves it on the screen.
    const double screenW = double(screenWidth), screenH = double(screenHeight);
    const double centreX = double(viewX) * screenW / worldunits::kAcross + screenW / 2;
    const double centreY = double(viewY) * screenH / worldunits::kDown + screenH / 2;
    const double factorX = parallax ? layer.parallaxX : 1.0;
    const double factorY = parallax ? layer.parallaxY : 1.0;
    const double left =
        parallaxOriginX + (centreX - parallaxOriginX) * factorX - screenW / 2 - layer.offsetX;
    const double top =
        parallaxOriginY + (centreY - parallaxOriginY) * factorY - screenH / 2 - layer.offsetY;
    layer.world->setBackgroundOffsetX(float(left * worldunits::kAcross / screenW));
    layer.world->setBackgroundOffsetY(float(top * worldunits::kDown / screenH));
}

void TiledMapWorld::draw() {
    fillScreen(background);
    for (const Layer& layer : layers) {
        if (!layer.visible || layer.clear) continue;
        placeLayer(layer);
        layer.world->draw();
    }
}

void TiledMapWorld::frame() {
    AbstractWorld::frame();
    clock->advance(framePeriod);
}

std::uint32_t TiledMapWorld::getPixelWidth() { return pixelWidth; }

std::uint32_t TiledMapWorld::getPixelHeight() { return pixelHeight; }

void TiledMapWorld::advanceAnimations(std::uint64_t ms) { clock->advance(ms); }

std::uint64_t TiledMapWorld::animationTime() const { return clock->elapsedMs(); }

bool TiledMapWorld::setLayerVisible(const std::string& name, bool visible) {
    for (Layer& layer : layers) {
        if (layer.name != name) continue;
        layer.visible = visible;
        return true;
    }
    return false;
}

float TiledMapWorld::worldX(double mapPixels) const {
    return float((mapPixels - objectOriginX) * worldunits::kAcross / double(screenWidth));
}

float TiledMapWorld::worldY(double mapPixels) const {
    return float((mapPixels - objectOriginY) * worldunits::kDown / double(screenHeight));
}

}  // namespace orvex
