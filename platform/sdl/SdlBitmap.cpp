// The paletted (1, 2, 4 and 8 bits) and RLE forms of a bitmap file, decoded by SDL once our
// own check of the headers has passed (platform/drawing/Bitmap.cpp).
#include <SDL.h>

#include <cstdio>
#include <new>
#include <string>

#include "platform/DiagnosticsImpl.h"
#include "platform/PrintableText.h"
#include "platform/display/FreshMemory.h"
#include "platform/drawing/Bitmap.h"

namespace orvex::platform {

namespace {

ColorRef fromArgb(std::uint32_t argb) {
    // Each cast keeps the low eight bits, so alpha drops out: 0xFF102030 gives 0x10, 0x20 and
    // 0x30.
    return rgb(std::uint8_t(argb >> 16), std::uint8_t(argb >> 8), std::uint8_t(argb));
}

}  // namespace

Bitmap* decodeIndexedBitmap(std::FILE* stream, const char* name) {
    // Loading starts at the stream's current position, hence the rewind. SDL_FALSE leaves closing
    // the FILE to the caller.
    SDL_RWops* file =
        std::fseek(stream, 0, SEEK_SET) == 0 ? SDL_RWFromFP(stream, SDL_FALSE) : nullptr;
    if (!file) {
        setErrorDetail(printable(name) + ": " + SDL_GetError());
        return nullptr;
    }
    // The 1 has SDL free the wrapper even when loading fails, so no path below does.
    SDL_Surface* decoded = SDL_LoadBMP_RW(file, 1);
    if (!decoded) {
        setErrorDetail(printable(name) + ": " + SDL_GetError());
        return nullptr;
    }
    // One 32-bit layout, whatever the file's depth, lets the loop below copy without a palette.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    if (!argb) {
        setErrorDetail(printable(name) + ": " + SDL_GetError());
        return nullptr;
    }
    Bitmap* bitmap = nullptr;
    // Both the new and the resize can throw; after the first, bitmap is still null and deleting it
    // does nothing.
    try {
        bitmap = new Bitmap;
        bitmap->width = argb->w;
        bitmap->height = argb->h;
        resizeFresh(bitmap->colours, std::size_t(argb->w) * std::size_t(argb->h));
    } catch (const std::bad_alloc&) {
        delete bitmap;
        SDL_FreeSurface(argb);
        setErrorDetail(printable(name) + ": out of memory");
        return nullptr;
    }
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        // pitch counts bytes and may exceed four times the width, so rows are found by byte
        // offset. The output has no padding: at width 3, row 2 starts at element 6.
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                   std::size_t(y) * std::size_t(argb->pitch));
        ColorRef* out = bitmap->colours.data() + std::size_t(y) * std::size_t(argb->w);
        for (int x = 0; x < argb->w; ++x) out[x] = fromArgb(row[x]);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return bitmap;
}

}  // namespace orvex::platform
