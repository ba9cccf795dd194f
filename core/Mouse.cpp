// The mouse snapshot of each frame and the queries on it.
#include "core/Mouse.h"

#include "core/Exception.h"
#include "core/WrapStep.h"
#include "world/AbstractWorld.h"

namespace orvex {

namespace {

platform::MouseState current;
platform::MouseState previous;

// A screen position in world units, wrapped into a wrapping world's axis.
float inWorld(float units, bool wraps, float size) {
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
    const float units = screenToWorldX(current.x, false);
    return activeWorld ? inWorld(units, activeWorld->isWrapX(), activeWorld->getWidth()) : units;
}

float mouseWorldY() {
    const float units = screenToWorldY(current.y, false);
    return activeWorld ? inWorld(units, activeWorld->isWrapY(), activeWorld->getHeight()) : units;
}

bool mouseDown(mouse::Button button) { return current.held(button); }
bool mousePressed(mouse::Button button) { return current.held(button) && !previous.held(button); }
bool mouseReleased(mouse::Button button) { return !current.held(button) && previous.held(button); }
std::int32_t mouseWheel() { return current.wheel; }
std::int32_t mouseWheelX() { return current.wheelX; }

void showPointer(bool shown) { platform::showPointer(shown); }

}  // namespace orvex
