#include "graphics/Picture.h"

#include <iostream>

#include "core/BeforeMain.h"
#include "core/Display.h"
#include "core/Exception.h"
#include "core/FailureReason.h"
#include "core/Game.h"
#include "core/Registries.h"
#include "graphics/BitmapLoading.h"
#include "graphics/Image.h"
#include "platform/drawing/TransparentPixels.h"

namespace orvex {

using namespace platform;

Picture* emulationPicture = nullptr;

Picture::Picture(const char* name) : fileName(name ? name : "") {
    refuseBeforeMain("Picture(\"" + fileName + "\")");
    platform::informational(std::cout)
        << "Calling DDLoadBitmap() with picture file: " << fileName << "...." << std::endl;
    surface = DDLoadBitmap(directDraw, name, 0, 0);
    if (!surface) throw Exception("Unable to load picture - DDLoadBitmap() failed");
    // A file with transparent pixels came with its key.
    keyFromSurface();
    SurfaceDesc desc;
    surface->getSurfaceDesc(&desc);
    width = desc.width;
    height = desc.height;
    platform::informational(std::cout)
        << "Bitmap loaded: width " << width << ", height " << height << std::endl;
    pictureRegistry.add(this);
}

Picture::Picture(std::int32_t pictureWidth, std::int32_t pictureHeight) {
    refuseBeforeMain("Picture(" + std::to_string(pictureWidth) + ", " +
                     std::to_string(pictureHeight) + ")");
    SurfaceDesc desc;
    desc.flags = kSdCaps | kSdWidth | kSdHeight;
    desc.caps = kCapsOffscreenPlain;
    desc.width = pictureWidth;
    desc.height = pictureHeight;
    platform::clearErrorDetail();
    if (!directDraw || directDraw->createSurface(desc, &surface) != kOk || !surface) {
        reportPlatformReason();
        throw Exception("Unable to create off-screen surface for empty picture object.");
    }
    transparentColour = 0;
    width = pictureWidth;
    height = pictureHeight;
    pictureRegistry.add(this);
}

void Picture::keyFromSurface() {
    // The picture's transparent colour is the one the key shows.
    ColorKey key;
    keyFromFile = surface->getColorKey(kColorKeySrcBlt, &key) == kOk;
    colourKey = keyFromFile ? key : ColorKey{};
    transparentColour =
        keyFromFile ? pixelToColour(surface->format(), key.low, surface->palette()) : 0;
}

Picture::~Picture() noexcept(false) {
    if (surface) surface->release();
    surface = nullptr;
    // A later game must not find the scratch picture of an earlier one.
    if (emulationPicture == this) emulationPicture = nullptr;
    // The images cut from it outlive it: they lose their picture, so that drawing one fails
    // with a reason instead of reading freed memory.
    for (TBagNode<Image>* node = imageRegistry.first(); node != imageRegistry.getRoot();
         node = node->next) {
        if (node->item != nullptr && node->item->picture == this) node->item->picture = nullptr;
    }
    pictureRegistry.remove(this);
}

void Picture::setTransparentColour(std::int32_t red, std::int32_t green, std::int32_t blue) {
    const ColorRef colour =
        ColorRef(red & 0xFF) | (ColorRef(green & 0xFF) << 8) | (ColorRef(blue & 0xFF) << 16);
    ColorKey key;
    const std::uint32_t previousKey = colourKey.low;
    if (setSurfaceColourKey(surface, colour, &key) != kOk)
        throw Exception("Unable to set transparency color");
    // The game's key rules; the pixels the file made transparent take it, and stay so.
    if (keyFromFile) replacePixelValue(surface, previousKey, key.low);
    transparentColour = colour;
    colourKey = key;
}

Result Picture::blit(std::int32_t x, std::int32_t y, Picture* destination, const Rect* sourceRect,
                     std::uint32_t flags) {
    Surface* target = destination ? destination->surface : backBuffer;
    const bool emulate = (driverCapabilities.colorKeyCaps & kColorKeyCapsDestBlt) == 0 &&
                         (flags & kBltFastDestColorKey) != 0;

    if (!emulate) {
        if (!target) return kErrInvalidObject;
        if (flags & kBltFastDestColorKey) {
            if (target->setColorKey(kColorKeyDestBlt, &colourKey) != kOk)
                throw Exception("Unable to set destination color key during nonemulated blit");
        }
        return target->bltFast(x, y, surface, sourceRect, flags);
    }

    // Draws the source behind what the back buffer already shows: copy the source to the
    // scratch picture, lay every non-key back-buffer pixel over it, put the result back.
    if (!emulationPicture) emulationPicture = new Picture(screenWidth, screenHeight);
    Surface* scratch = emulationPicture->surface;
    if (!sourceRect || !backBuffer) throw Exception("Problem with emulated blit stage 1");
    if (scratch->bltFast(x, y, surface, sourceRect, kBltFastWait) != kOk)
        throw Exception("Problem with emulated blit stage 1");

    // Stage 1 accepted the rectangle, so it lies inside both surfaces and these sums fit.
    Rect area;
    area.left = x;
    area.top = y;
    area.right = x + (sourceRect->right - sourceRect->left);
    area.bottom = y + (sourceRect->bottom - sourceRect->top);
    platform::informational(std::cerr)
        << "Gonna be blitting rectangle: " << area.left << "," << area.top << " to " << area.right
        << "," << area.bottom << std::endl;

    if (backBuffer->setColorKey(kColorKeySrcBlt, &colourKey) != kOk)
        throw Exception("Unable to set source color key during emulated blit stage 2");
    if (scratch->bltFast(x, y, backBuffer, &area, kBltFastSrcColorKey | kBltFastWait) != kOk)
        throw Exception("Problem with emulated blit stage 2");
    if (backBuffer->bltFast(x, y, scratch, &area, kBltFastWait) != kOk)
        throw Exception("Problem with emulated blit stage 3");
    return kOk;
}

}  // namespace orvex
