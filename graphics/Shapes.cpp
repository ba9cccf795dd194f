// Shapes on a picture or the back buffer: the target's surface chosen here, the pixels
// drawn by the platform's shapes.
#include "graphics/Shapes.h"

#include "core/Display.h"
#include "graphics/Picture.h"
#include "platform/drawing/Shapes.h"

namespace orvex {

namespace {

// A null target means the back buffer, which may itself be null. The shapes below test the result
// and draw nothing when there is no surface.
platform::Surface* surfaceOf(Picture* target) {
    return target != nullptr ? target->getSurface() : backBuffer;
}

}  // namespace

// Coordinates and colour go to the platform unchanged, as in the other shapes; only the surface is
// chosen here.
void fillRect(Picture* target, const platform::Rect& rect, platform::ColorRef colour) {
    if (platform::Surface* surface = surfaceOf(target))
        platform::fillSurfaceRect(*surface, rect, colour);
}

void drawRect(Picture* target, const platform::Rect& rect, platform::ColorRef colour) {
    if (platform::Surface* surface = surfaceOf(target))
        platform::outlineSurfaceRect(*surface, rect, colour);
}

void drawLine(Picture* target, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
              platform::ColorRef colour) {
    if (platform::Surface* surface = surfaceOf(target))
        platform::drawSurfaceLine(*surface, x0, y0, x1, y1, colour);
}

// Takes its extent from the back buffer itself, so the fill covers the whole surface whatever its
// size. Without a back buffer the call does nothing.
void clearScreen(platform::ColorRef colour) {
    if (backBuffer == nullptr) return;
    platform::fillSurfaceRect(
        *backBuffer, platform::Rect{0, 0, backBuffer->width(), backBuffer->height()}, colour);
}

}  // namespace orvex
