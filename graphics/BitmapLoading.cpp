#include "graphics/BitmapLoading.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <utility>

#include "core/BaseInit.h"
#include "core/Display.h"
#include "core/Exception.h"
#include "core/FailureReason.h"
#include "platform/LittleEndian.h"
#include "platform/drawing/PngImage.h"
#include "platform/drawing/TransparentPixels.h"
#include "platform/system/AssetFiles.h"
#include "platform/system/Files.h"

namespace orvex {

using namespace platform;

Palette* displayPalette = nullptr;

// This platform has no bitmap resources in the program: every bitmap is a file, so the
// resource lookups of the loaders are left out.

Surface* DDLoadBitmap(Display* directDrawObject, const char* name, std::int32_t width,
                      std::int32_t height) {
    Bitmap* bitmap = nullptr;
    std::string path, reason;
    if (name && findAssetFile(name, &path, &reason)) {
        clearErrorDetail();
        bitmap = loadImage(path.c_str(), kImageBitmap, width, height,
                           kLrLoadFromFile | kLrCreateDibSection);
        if (!bitmap) reportPlatformReason();
    } else {
        reportReason(reason);
    }
    BitmapInfo info;
    if (bitmap && !getBitmapInfo(bitmap, &info)) {
        deleteBitmap(bitmap);
        bitmap = nullptr;
    }
    if (!bitmap) {
        std::cerr << "Warning: LoadImage in DDLoadBitmap failed." << std::endl;
        return nullptr;
    }

    SurfaceDesc desc;
    desc.flags = kSdCaps | kSdHeight | kSdWidth;
    desc.caps = kCapsOffscreenPlain;
    desc.width = info.width;
    desc.height = info.height;
    Surface* surface = nullptr;
    if (!directDrawObject || directDrawObject->createSurface(desc, &surface) != kOk || !surface) {
        std::cerr << "Warning: CreateSurface in DDLoadBitmap failed." << std::endl;
        deleteBitmap(bitmap);
        return nullptr;
    }

    copyBitmapToSurface(surface, bitmap, 0, 0, 0, 0);
    // The pixels the file makes transparent are left out of keyed blits from here on.
    keyTransparentPixels(surface, bitmap, nullptr);
    deleteBitmap(bitmap);
    return surface;
}

Result copyBitmapToSurface(Surface* surface, Bitmap* bitmap, std::int32_t x, std::int32_t y,
                           std::int32_t width, std::int32_t height) {
    if (!bitmap || !surface) return kErrGeneric;

    surface->restore();

    DeviceContext* memory = createCompatibleDC(nullptr);
    if (!memory) debugOutput("createcompatible dc failed\n");

    Bitmap* previous = memory ? memory->selectBitmap(bitmap) : nullptr;
    BitmapInfo info;
    getBitmapInfo(bitmap, &info);
    // Zero stands for the bitmap's full width, not for what remains to the right of x; height
    // works the same way.
    if (width == 0) width = info.width;
    if (height == 0) height = info.height;

    SurfaceDesc desc;
    surface->getSurfaceDesc(&desc);

    DeviceContext* target = nullptr;
    Result result = surface->getDC(&target);
    if (result == kOk) {
        // Without a memory context there is nothing to copy from.
        if (memory) target->stretchBlt(0, 0, desc.width, desc.height, memory, x, y, width, height);
        surface->releaseDC(target);
    }

    if (memory) {
        // A bitmap must not stay selected in a context that is being deleted, so the earlier one
        // goes back first. This also frees the caller's bitmap for deletion.
        memory->selectBitmap(previous);
        deleteDC(memory);
    }
    return result;
}

bool readPaletteFile(const char* name, PaletteEntries& entries) {
    if (!name) return false;
    // Never blocks on a FIFO nor reads a device named as a bitmap.
    std::FILE* file = platform::openRegularFile(name, nullptr);
    if (!file) return false;

    std::uint8_t fileHeader[14] = {};
    std::uint8_t infoHeader[40] = {};
    std::uint8_t table[1024];
    static_assert(sizeof(PaletteEntry) == 4, "palette entries are four bytes");
    std::memcpy(table, entries.data(), sizeof table);

    std::size_t got = std::fread(fileHeader, 1, sizeof fileHeader, file);
    // A PNG gives its PLTE as a BMP gives its colour table.
    if (platform::isPngSignature(fileHeader, got)) {
        platform::readPngPalette(file, entries);
        std::fclose(file);
        return true;
    }
    got += std::fread(infoHeader, 1, sizeof infoHeader, file);
    got += std::fread(table, 1, sizeof table, file);
    (void)got;  // a short read leaves the rest as it was
    std::fclose(file);
    std::memcpy(entries.data(), table, sizeof table);

    const std::uint32_t biSize = readLe32(infoHeader);
    const std::uint16_t biBitCount = readLe16(infoHeader + 14);
    const std::uint32_t biClrUsed = readLe32(infoHeader + 32);
    std::uint32_t n = 0;
    if (biSize == 40 && biBitCount <= 8) n = biClrUsed != 0 ? biClrUsed : (1u << biBitCount);
    if (n > 256) n = 256;  // a header may claim any count; the table holds 256

    for (std::uint32_t i = 0; i < n; ++i) std::swap(entries[i].red, entries[i].blue);
    return true;
}

Palette* loadPaletteFromBitmap(Display* directDrawObject, const char* name) {
    PaletteEntries entries = colourCube();
    std::string path, reason;
    if (name && findAssetFile(name, &path, &reason)) readPaletteFile(path.c_str(), entries);

    Palette* palette = nullptr;
    Result result = directDrawObject
                        ? directDrawObject->createPalette(kPaletteCaps8Bit, entries, &palette)
                        : kErrInvalidObject;
    platform::informational(std::cout) << "Loaded palette..." << std::endl;
    if (result != kOk) {
        const char* message = nullptr;
        switch (result) {
            case kErrInvalidObject:
                message = "Can't set palette - invalid object.";
                break;
            case kErrNoCooperativeLevelSet:
                message = "Can't set palette - no cooperative level set.";
                break;
            case kErrInvalidParams:
                message = "Can't set palette - invalid params.";
                break;
            case kErrUnsupported:
                message = "Can't set palette - unsupported.";
                break;
            case kErrOutOfMemory:
                message = "Can't set palette - out of memory.";
                break;
            default:
                break;
        }
        if (message) std::cerr << message << std::endl;
        return nullptr;
    }
    return palette;
}

std::uint32_t matchColour(Surface* surface, ColorRef colour) {
    std::uint32_t result = kInvalidColor;
    if (!surface) return result;

    // Pixel (0, 0) is given back byte for byte: going back through the colour alone could
    // pick another palette index of the same colour.
    const bool hasPixel = surface->width() > 0 && surface->height() > 0 && surface->pixels();
    std::uint8_t savedBytes[4] = {};
    const std::size_t pixelBytes = std::size_t(bytesPerPixel(surface->format()));
    if (hasPixel) std::memcpy(savedBytes, surface->pixels(), pixelBytes);

    DeviceContext* dc = nullptr;
    ColorRef savedColour = kInvalidColor;
    if (colour != kInvalidColor && surface->getDC(&dc) == kOk) {
        savedColour = dc->getPixel(0, 0);
        dc->setPixel(0, 0, colour);
        surface->releaseDC(dc);
    }

    LockedSurface locked;
    Result lockResult = surface->lock(&locked);
    // The wait for a busy surface is bounded so that a driver that never finishes cannot hang us.
    for (int tries = 0; lockResult == kErrWasStillDrawing && tries < 100000; ++tries)
        lockResult = surface->lock(&locked);
    if (lockResult == kOk) {
        if (locked.pixels && hasPixel) {
            std::uint32_t value = 0;
            std::memcpy(&value, locked.pixels, sizeof value);
            if (locked.rgbBitCount < 32) value &= (1u << locked.rgbBitCount) - 1u;
            result = value;
        }
        surface->unlock();
    }

    if (colour != kInvalidColor && surface->getDC(&dc) == kOk) {
        dc->setPixel(0, 0, savedColour);
        surface->releaseDC(dc);
    }
    if (hasPixel) {
        const PixelWrite write = surface->write(Rect{0, 0, 1, 1});
        std::memcpy(write.row(0), savedBytes, pixelBytes);
    }
    return result;
}

Result setSurfaceColourKey(Surface* surface, ColorRef colour, ColorKey* keyOut) {
    if (!surface) return kErrInvalidObject;
    ColorKey key;
    // Equal ends make the key a range of one value, so just this pixel value is transparent.
    key.low = key.high = matchColour(surface, colour);
    if (keyOut) *keyOut = key;
    return surface->setColorKey(kColorKeySrcBlt, &key);
}

void setPaletteFromBitmap(const char* name) {
    // Before the base init there is no display to show it: the colours would be lost.
    if (!baseInitDone()) {
        reportNeedsBaseInit(std::string("setPaletteFromBitmap(\"") + (name ? name : "") + "\")");
        throw Exception("Unable to set palette from bitmap image.");
    }
    orvex::displayPalette = loadPaletteFromBitmap(directDraw, name);
    if (!orvex::displayPalette) throw Exception("Unable to set palette from bitmap image.");
    if (primarySurface)
        primarySurface->setPalette(orvex::displayPalette);  // above 8 bits nothing reads it
}

}  // namespace orvex
