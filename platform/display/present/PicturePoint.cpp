/*
 * Turns coordinates into source pixels of the picture, clamping those outside to the nearest edge
 * and telling through over whether they were inside. windowToPicture() undoes the presenter's
 * placing and scaling one axis at a time, while onPicture() takes coordinates already in picture
 * pixels.
 */
#include "platform/display/present/PicturePoint.h"

#include <algorithm>

#include "platform/display/present/FramePresenter.h"

namespace orvex::platform {

namespace {

// One axis: the step of the span nearest to the window coordinate, then its source pixel.
std::int32_t sampledAt(std::int64_t window, std::int32_t start, std::int32_t span,
                       std::int32_t sourceSpan, bool* inside) {
    // With an area starting at 240, window column 100 gives -140: not inside, and sampled as step
    // 0.
    const std::int64_t at = window - start;
    *inside = at >= 0 && at < span;
    return sampledSource(std::clamp<std::int64_t>(at, 0, span - 1), span, sourceSpan);
}

}  // namespace

PicturePoint onPicture(std::int64_t x, std::int64_t y, std::int32_t width, std::int32_t height) {
    if (width <= 0 || height <= 0) return PicturePoint{};
    PicturePoint p;
    p.x = std::int32_t(std::clamp<std::int64_t>(x, 0, width - 1));
    p.y = std::int32_t(std::clamp<std::int64_t>(y, 0, height - 1));
    // True only if clamping changed neither coordinate.
    p.over = p.x == x && p.y == y;
    return p;
}

PicturePoint windowToPicture(std::int32_t windowX, std::int32_t windowY, const PictureArea& area,
                             std::int32_t width, std::int32_t height) {
    if (width <= 0 || height <= 0 || area.width <= 0 || area.height <= 0) return PicturePoint{};
    bool insideX = false, insideY = false;
    PicturePoint p;
    p.x = sampledAt(windowX, area.x, area.width, width, &insideX);
    p.y = sampledAt(windowY, area.y, area.height, height, &insideY);
    p.over = insideX && insideY;
    return p;
}

}  // namespace orvex::platform
