#include "world/AbstractWorld.h"

#include "core/Game.h"
#include "core/WrapStep.h"
#include "graphics/Picture.h"
#include "sprite/Sprite.h"
#include "world/Proportion.h"

namespace orvex {

AbstractWorld* activeWorld = nullptr;

namespace {
constexpr double kWorldUnitsAcross = worldunits::kAcross;
constexpr double kWorldUnitsDown = worldunits::kDown;

// Both directions multiply before they divide. Dividing first (x / 800 * 800) rounds the
// quotient, and the product can then land a hair below a whole number: in an 800 x 600
// mode world position 29 would be drawn at pixel 28. Multiplying first is exact wherever
// the answer is a whole number, as the product of a float and a screen size is exact.
float unitsForPixels(std::int32_t pixels, double unitsOnScreen, std::int32_t screenPixels) {
    return float(double(pixels) * unitsOnScreen / double(screenPixels));
}

float addedTo(float length, float origin) { return float(double(length) + double(origin)); }

// One axis of setViewPosition.
float placeView(float value, bool wraps, float size, std::uint32_t pixels,
                std::int32_t screenPixels, float (*toWorld)(std::int32_t, bool)) {
    if (wraps) {
        // A wrapping axis without a positive finite size has nowhere to wrap to.
        if (!wrapByWholePeriods(value, size, PeriodEnd::Included)) return 0;
        return value;
    }
    // One screen short of the end, the screen scaled as the picture is to the world.
    const float limit = float(double(size) - scaledBy(toWorld(screenPixels, true), size,
                                                      toWorld(std::int32_t(pixels), true)));
    if (value > limit) value = limit;
    return value;
}
}  // namespace

float screenToWorldX(std::int32_t pixels, bool relative) {
    const float length = unitsForPixels(pixels, kWorldUnitsAcross, screenWidth);
    if (relative || activeWorld == nullptr) return length;
    return addedTo(length, activeWorld->getViewX());
}

float screenToWorldY(std::int32_t pixels, bool relative) {
    const float length = unitsForPixels(pixels, kWorldUnitsDown, screenHeight);
    if (relative || activeWorld == nullptr) return length;
    return addedTo(length, activeWorld->getViewY());
}

// The view's place across the world mapped onto the picture less one pixel.
float AbstractWorld::getBackgroundOffsetX() {
    return float(scaledBy(screenToWorldX(std::int32_t(getPixelWidth() - 1), true), viewX, width));
}

float AbstractWorld::getBackgroundOffsetY() {
    return float(scaledBy(screenToWorldY(std::int32_t(getPixelHeight() - 1), true), viewY, height));
}

void AbstractWorld::frame() {
    if (followedSprite != nullptr) {
        setViewPosition(viewXCentredOn(followedSprite->getCentreX()),
                        viewYCentredOn(followedSprite->getCentreY()));
    }
    draw();
}

void AbstractWorld::followSprite(Sprite* sprite) { followedSprite = sprite; }

void AbstractWorld::centreOn(float x, float y) {
    followedSprite = nullptr;
    setViewPosition(viewXCentredOn(x), viewYCentredOn(y));
}

void AbstractWorld::scrollBy(float dx, float dy) {
    setViewPosition(float(double(viewX) + double(dx)), float(double(viewY) + double(dy)));
}

void AbstractWorld::setViewPosition(float x, float y) {
    // Only a non-wrapping axis asks for the pixel size (the base version needs a picture).
    x = placeView(x, wrapX, width, wrapX ? 0 : getPixelWidth(), screenWidth, screenToWorldX);
    y = placeView(y, wrapY, height, wrapY ? 0 : getPixelHeight(), screenHeight, screenToWorldY);
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    viewX = x;
    viewY = y;
}

void AbstractWorld::setSize(float newWidth, float newHeight) {
    width = newWidth;
    height = newHeight;
}

void AbstractWorld::setWrap(bool newWrapX, bool newWrapY) {
    wrapX = newWrapX;
    wrapY = newWrapY;
}

std::uint32_t AbstractWorld::getPixelWidth() {
    return picture != nullptr ? std::uint32_t(picture->getWidth()) : 0;
}

std::uint32_t AbstractWorld::getPixelHeight() {
    return picture != nullptr ? std::uint32_t(picture->getHeight()) : 0;
}

AbstractWorld::~AbstractWorld() {
    if (ownsPicture && picture != nullptr) delete picture;
}

float AbstractWorld::viewXCentredOn(float x) {
    return float(double(x) - double(screenToWorldX(screenWidth, true)) / 2.0);
}

float AbstractWorld::viewYCentredOn(float y) {
    return float(double(y) - double(screenToWorldY(screenHeight, true)) / 2.0);
}

}  // namespace orvex
