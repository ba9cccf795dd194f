#include "graphics/Image.h"

#include <cstdint>
#include <string>

#include "core/BaseInit.h"
#include "core/BeforeMain.h"
#include "core/Exception.h"
#include "core/Game.h"
#include "core/Registries.h"
#include "graphics/PaintFailure.h"
#include "graphics/Picture.h"
#include "world/AbstractWorld.h"

namespace orvex {

using namespace platform;

Image::Image(Picture* source, std::int32_t left, std::int32_t top, std::int32_t right,
             std::int32_t bottom)
    : picture(source), rect(new ImageRect{left, top, right, bottom}) {
    refuseBeforeMain("Image(" + std::to_string(left) + ", " + std::to_string(top) + ", " +
                     std::to_string(right) + ", " + std::to_string(bottom) + ")");
    imageRegistry.add(this);
}

Image::~Image() noexcept(false) {
    delete[] collisionMask;
    collisionMask = nullptr;
    delete rect;
    rect = nullptr;
    imageRegistry.remove(this);
}

void drawImage(Image* image, std::int32_t x, std::int32_t y, std::int32_t alpha, bool sourceKeyed,
               bool destinationKeyed) {
    // The rectangle is not checked against the picture: the blit refuses a clipped
    // rectangle that reaches outside it, and that refusal becomes the failure below, whose
    // reason line then names the rectangle and the picture.
    if (!image || !image->rect || !image->picture) failPaint(image);

    // 64-bit arithmetic: a position near the ends of the 32-bit range must not wrap.
    const ImageRect& r = *image->rect;
    std::int64_t srcLeft = r.left, srcTop = r.top, srcRight = r.right, srcBottom = r.bottom;
    std::int64_t dstLeft = x, dstTop = y;
    std::int64_t dstRight = dstLeft + (srcRight - srcLeft);
    std::int64_t dstBottom = dstTop + (srcBottom - srcTop);
    const std::int64_t w = screenWidth, h = screenHeight;

    if (dstRight > w) {
        srcRight -= dstRight - w;
        dstRight = w;
    }
    if (dstBottom > h) {
        srcBottom -= dstBottom - h;
        dstBottom = h;
    }
    if (dstLeft < 0) {
        srcLeft += -dstLeft;
        dstLeft = 0;
    }
    if (dstTop < 0) {
        srcTop += -dstTop;
        dstTop = 0;
    }
    if (dstTop >= h || dstLeft >= w || dstRight < 1 || dstBottom < 1) return;

    if (alpha != 0) throw Exception("Alpha blending unsupported in this version.");
    if (!baseInitDone()) failPaint(image);

    std::uint32_t flags = kBltFastWait;
    if (sourceKeyed) flags |= kBltFastSrcColorKey;
    if (destinationKeyed) flags |= kBltFastDestColorKey;

    // The destination lies on the screen now; the source moved by the same amounts and
    // stays between its original edges, so it fits in 32 bits.
    const Rect source{std::int32_t(srcLeft), std::int32_t(srcTop), std::int32_t(srcRight),
                      std::int32_t(srcBottom)};
    clearErrorDetail();
    if (image->picture->blit(std::int32_t(dstLeft), std::int32_t(dstTop), nullptr, &source,
                             flags) != kOk)
        failPaint(image);
}

void drawImageAtWorld(Image* image, float worldX, float worldY, std::int32_t alpha,
                      bool sourceKeyed, bool destinationKeyed) {
    const std::int32_t y = worldToScreenY(worldY, false);
    const std::int32_t x = worldToScreenX(worldX, false);
    drawImage(image, x, y, alpha, sourceKeyed, destinationKeyed);
}

}  // namespace orvex
