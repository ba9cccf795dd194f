/// @file
/// Internal to platform/display/present: which pixel of the game's picture lies under a point
/// of the window, where the picture is scaled to fit with its aspect kept (FramePresenter).
/// A window pixel of the picture's area names the picture pixel drawn there; a point on
/// the bars or beyond the window names the nearest pixel of the picture, and says it is
/// off it. Pure arithmetic, so that the mapping is tested without a window.
#pragma once

#include <cstdint>

namespace orvex::platform {

struct PictureArea;

// A point of the game's picture, always on it, and whether the point asked for was.
struct PicturePoint {
    std::int32_t x = 0, y = 0;
    bool over = false;
};

// The source pixel that a scaled span samples at its step `at` (0 to span - 1): each step
// samples the source at its centre. The presenter draws with it, and the pointer is
// mapped back with it, so the pixel under the pointer is the one drawn there.
inline std::int32_t sampledSource(std::int64_t at, std::int64_t span, std::int64_t sourceSpan) {
    return std::int32_t((2 * at + 1) * sourceSpan / (2 * span));
}

// A point of a width x height picture given in its own pixels, which may lie beyond it:
// brought onto the nearest pixel. An empty picture has only (0, 0), never over.
PicturePoint onPicture(std::int64_t x, std::int64_t y, std::int32_t width, std::int32_t height);

// The window point (windowX, windowY) on a width x height picture shown in `area` of the
// window.
PicturePoint windowToPicture(std::int32_t windowX, std::int32_t windowY, const PictureArea& area,
                             std::int32_t width, std::int32_t height);

}  // namespace orvex::platform
