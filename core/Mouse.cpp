// The mouse snapshot of each frame and the queries on it.
#include "core/Mouse.h"

#include "core/Exception.h"
#include "core/WrapStep.h"
#include "world/AbstractWorld.h"

namespace orvex {

namespace {

platform::MouseState current;
platform::MouseState previous;

// The world point at the centre of the pointer's pixel, wrapped into a wrapping world's
// axis. The centre, not the pixel's edge: drawn again (worldToScreenX) the edge, once the
// view is added in single precision, often comes out a hair short and lands on the pixel
// before, where the centre is half a pixel from either side.
float underPointer(std::int32_t pixel, double unitsOnScreen, std::int32_t screenPixels, float view,
                   bool wraps, float size) {
    float units = float((double(pixel) + 0.5) * unitsOnScreen / double(screenPixels) + view);
    if (wraps) wrapByWholePeriods(units, size, PeriodEnd::Included);
    return units;
}

}  // namespace

void forgetMouseSnapshots() {
    current = platform::MouseState{};
    previous = platform::MouseState{};
}

void takeMouseSnapshot() {
    previous = current;
    if (platform::readMouse(&current) != platform::kOk)
        throw Exception("Unable to read the state of the mouse");
}

std::int32_t mouseX() { return current.x; }
std::int32_t mouseY() { return current.y; }
bool mouseInside() { return current.over; }

float mouseWorldX() {
    const AbstractWorld* w = activeWorld;
    return underPointer(current.x, worldunits::kAcross, screenWidth, w ? w->getViewX() : 0,
                        w && w->isWrapX(), w ? w->getWidth() : 0);
}

float mouseWorldY() {
    const AbstractWorld* w = activeWorld;
    return underPointer(current.y, worldunits::kDown, screenHeight, w ? w->getViewY() : 0,
                        w && w->isWrapY(), w ? w->getHeight() : 0);
}

bool mouseDown(mouse::Button button) { return current.held(button); }
bool mousePressed(mouse::Button button) { return current.held(button) && !previous.held(button); }
bool mouseReleased(mouse::Button button) { return !current.held(button) && previous.held(button); }
std::int32_t mouseWheel() { return current.wheel; }
std::int32_t mouseWheelX() { return current.wheelX; }

void showPointer(bool shown) { platform::showPointer(shown); }

}  // namespace orvex
