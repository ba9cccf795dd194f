/*
 * Builds test pictures from a rule that says, for a pixel's coordinates, whether it is solid. The
 * image helpers all end in makePicture, which draws through the surface's device context and
 * releases it before handing the picture over.
 */
#include "support/ShapeImages.h"

#include <stdexcept>

#include "platform/drawing/DeviceContext.h"

namespace orvex::testing {

Picture* makePicture(int w, int h, const std::function<bool(int, int)>& solid,
                     platform::ColorRef colour) {
    auto* picture = new Picture(w, h);
    picture->setTransparentColour(0, 0, 0);
    platform::DeviceContext* dc = nullptr;
    if (picture->getSurface()->getDC(&dc) != platform::kOk) {
        // The caller never receives the picture when this throws, so it is freed here.
        delete picture;
        throw std::runtime_error("a test picture's surface gave no device context");
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) dc->setPixel(x, y, solid(x, y) ? colour : 0);
    picture->getSurface()->releaseDC(dc);
    return picture;
}

Image* makeImage(int w, int h, const std::function<bool(int, int)>& solid,
                 platform::ColorRef colour) {
    return new Image(makePicture(w, h, solid, colour), 0, 0, w, h);
}

Image* solidImage(int w, int h, platform::ColorRef colour) {
    return makeImage(
        w, h, [](int, int) { return true; }, colour);
}

Image* roundImage(int w, int h) {
    return makeImage(w, h, [w, h](int x, int y) {
        // Measured from pixel centres: at width 4, x = 0 gives -0.75 and x = 3 gives 0.75. A 4 by
        // 4 corner sums to 1.125 and stays outside.
        const double dx = (x + 0.5 - w / 2.0) / (w / 2.0);
        const double dy = (y + 0.5 - h / 2.0) / (h / 2.0);
        return dx * dx + dy * dy <= 1.0;
    });
}

}  // namespace orvex::testing
