// Surfaces in memory: allocation, description, the writes to their pixels, colour keys,
// locking, device contexts, loss, reference counting and the flipping chain of the primary.
// The blit itself lives in Blit.cpp.
#include "platform/display/Surface.h"

#include <algorithm>
#include <new>
#include <utility>

#include "platform/DiagnosticsImpl.h"
#include "platform/Driver.h"
#include "platform/display/Display.h"
#include "platform/display/DisplayImpl.h"
#include "platform/display/SurfaceImpl.h"
#include "platform/drawing/DeviceContextImpl.h"
#include "platform/session/FrameHashes.h"
#include "platform/session/SettingFile.h"
#include "platform/testing/FaultPoints.h"
#include "platform/testing/TestHooks.h"

namespace orvex::platform {

namespace {

// At 16 bits a width of 800 gives 1600 bytes, already whole cache lines, and stays; 1024 gives
// 2048, a multiple of 512, and becomes 2112.
std::size_t alignedPitchOf(std::int32_t w, PixelFormat f) {
    const std::size_t rowBytes = std::size_t(w) * std::size_t(bytesPerPixel(f));
    return PixelMemory::pitchFor(rowBytes);
}

}  // namespace

Result checkSurfaceSize(std::int32_t w, std::int32_t h, PixelFormat f, std::string* why) {
    const auto refuse = [&](Result result, const std::string& what) {
        if (why)
            *why =
                "a surface of " + std::to_string(w) + " x " + std::to_string(h) + " pixels " + what;
        return result;
    };
    // Tested before any size is computed, so the conversions to size_t below see only positive,
    // bounded sides.
    if (w <= 0 || h <= 0 || w > kMaxSurfaceSide || h > kMaxSurfaceSide)
        return refuse(kErrInvalidParams, "is out of range: each side is 1 to " +
                                             std::to_string(kMaxSurfaceSide) + " pixels");
    if (f != PixelFormat::Indexed8 && f != PixelFormat::Rgb565 && f != PixelFormat::Xrgb8888)
        return refuse(kErrInvalidParams, "has no pixel format");
    // Measured with the padded pitch, not the bare row bytes; the few bytes allocate adds for
    // alignment and slack are not counted.
    if (alignedPitchOf(w, f) * std::size_t(h) > kMaxSurfaceBytes)
        return refuse(kErrOutOfMemory,
                      "would take more than " + std::to_string(kMaxSurfaceBytes >> 20) + " MiB");
    return kOk;
}

// The new block is taken aside and swapped in only once it exists, so a failure leaves the surface
// with the pixels and sizes it had. The old block is freed when the local one goes out of scope.
bool Surface::Impl::allocate(std::int32_t w, std::int32_t h, PixelFormat f) {
    if (checkSurfaceSize(w, h, f) != kOk) return false;
    const std::size_t alignedPitch = alignedPitchOf(w, f);
    const std::size_t bytes = alignedPitch * std::size_t(h);
    // 63 extra bytes to align the start, 64 of slack after the last row for vector loads.
    PixelMemory memory;
    if (!memory.allocate(bytes + 64 + 63)) return false;
    storage_.swap(memory);
    const auto base = reinterpret_cast<std::uintptr_t>(storage_.data());
    // A block starting 16 bytes past a 64-byte boundary moves on by 48; one already on a boundary
    // gives 64 & 63 = 0 and stays.
    pixels = storage_.data() + ((64 - (base & 63)) & 63);
    width = w;
    height = h;
    format = f;
    pitch = std::int32_t(alignedPitch);
    changedEverywhere();
    return true;
}

// Locks do not nest: however many are taken, they count as one open write, and a single unlock
// ends them all.
std::uint8_t* Surface::Impl::lock() {
    changedEverywhere();
    // A second lock before the unlock goes on with the write the first one began.
    if (!locked_) {
        ++openWrites_;
        locked_ = true;
    }
    return writable();
}

// Expects a locked surface, since the count of open writes is lowered without a test;
// Surface::unlock checks first.
void Surface::Impl::unlock() {
    locked_ = false;
    --openWrites_;
    changedEverywhere();  // counted again: a change count read while locked is stale
}

// pixels points into the block storage_ owns, so the two must move together. Width, height, format
// and pitch stay where they are, so both surfaces must agree in them; keys, caps and palette stay
// too. Each side now shows other pixels, so both change counts grow and both span tables are
// marked as written.
void Surface::Impl::tradePixels(SurfaceImpl& other) {
    storage_.swap(other.storage_);
    std::swap(pixels, other.pixels);
    std::swap(partials_, other.partials_);  // they belong to the pixels
    ++changes_;
    spans_.allWritten();
    ++other.changes_;
    other.spans_.allWritten();
}

void Surface::Impl::setSrcKey(bool has, std::uint32_t value) {
    hasSrcKey_ = has;
    srcKey_ = value;
    // The table was read against the old key; the pixels themselves stay as they are.
    ++changes_;
    spans_.allWritten();
}

// Returns nullptr for a refused size as well as for lack of memory. Once the Surface is made it
// owns the Impl and its destructor deletes it; until then the Impl has to be freed here.
Surface* newSurface(std::int32_t width, std::int32_t height, PixelFormat format,
                    std::uint32_t caps) {
    auto* impl = new (std::nothrow) Surface::Impl;
    if (!impl || !impl->allocate(width, height, format)) {
        delete impl;
        return nullptr;
    }
    impl->caps = caps;
    auto* surface = new (std::nothrow) Surface(impl);
    if (!surface) delete impl;
    return surface;
}

#ifdef ORVEX_TESTING
Result createSurfaceWithFormat(std::int32_t width, std::int32_t height, PixelFormat format,
                               Surface** out) {
    if (!out) return kErrInvalidParams;
    *out = nullptr;
    // Tested here because newSurface gives no reason for its nullptr: a side of 0 answers
    // kErrInvalidParams, while one beyond the limit comes back as kErrOutOfMemory.
    if (width <= 0 || height <= 0) return kErrInvalidParams;
    Surface* surface = newSurface(width, height, format, kCapsOffscreenPlain);
    if (!surface) return kErrOutOfMemory;
    *out = surface;
    return kOk;
}
#endif

Surface::Surface(Impl* impl) : impl_(impl) {}
Surface::~Surface() { delete impl_; }

Result Surface::getSurfaceDesc(SurfaceDesc* out) const {
    if (!out) return kErrInvalidParams;
    out->flags = kSdCaps | kSdWidth | kSdHeight;
    out->caps = impl_->caps;
    out->width = impl_->width;
    out->height = impl_->height;
    out->backBufferCount = impl_->backBuffer ? 1 : 0;
    if (impl_->backBuffer) out->flags |= kSdBackBufferCount;
    return kOk;
}

std::int32_t Surface::width() const { return impl_->width; }
std::int32_t Surface::height() const { return impl_->height; }
PixelFormat Surface::format() const { return impl_->format; }
std::int32_t Surface::pitch() const { return impl_->pitch; }
const std::uint8_t* Surface::pixels() const { return impl_->pixels; }
PixelWrite Surface::write() { return impl_->writeAll(); }
// The right and bottom edges are clamped from the clamped left and top, so the result is never
// inverted. On a surface 640 wide, columns 700 to 900 become the empty range 640 to 640.
PixelWrite Surface::write(const Rect& area) {
    const std::int32_t left = std::clamp(area.left, 0, impl_->width);
    const std::int32_t top = std::clamp(area.top, 0, impl_->height);
    return impl_->write(Rect{left, top, std::clamp(area.right, left, impl_->width),
                             std::clamp(area.bottom, top, impl_->height)});
}
std::uint64_t Surface::changeCount() const { return impl_->changes(); }
const Palette* Surface::palette() const { return impl_->palette; }

Result Surface::setColorKey(std::uint32_t which, const ColorKey* key) {
    if (which != kColorKeySrcBlt && which != kColorKeyDestBlt) return kErrInvalidParams;
    if (ORVEX_FAULT(setColorKey)) return kErrGeneric;
    // Only the bits the format holds take part in the comparison.
    const int bits = bitsPerPixel(impl_->format);
    // For a 16-bit surface 0x12F81F is kept as 0xF81F. The 32-bit case is apart because shifting a
    // 32-bit one by 32 is undefined. A null key removes the key, and the high value is not read.
    const std::uint32_t value = !key ? 0 : bits >= 32 ? key->low : key->low & ((1u << bits) - 1);
    if (which == kColorKeySrcBlt) {
        impl_->setSrcKey(key != nullptr, value);
    } else {
        impl_->hasDestKey = key != nullptr;
        impl_->destKey = value;
    }
    return kOk;
}

Result Surface::getColorKey(std::uint32_t which, ColorKey* out) const {
    if (!out) return kErrInvalidParams;
    if (which != kColorKeySrcBlt && which != kColorKeyDestBlt) return kErrInvalidParams;
    const bool source = which == kColorKeySrcBlt;
    if (!(source ? impl_->hasSrcKey() : impl_->hasDestKey)) return kErrNoColorKey;
    out->low = out->high = source ? impl_->srcKey() : impl_->destKey;
    return kOk;
}

// Each refusal comes before the Impl is locked, so a failed call leaves no write open and needs no
// unlock.
Result Surface::lock(LockedSurface* out) {
    if (!out) return kErrInvalidParams;
    if (ORVEX_FAULT(lock)) return kErrGeneric;
    if (lockStillDrawingFault()) {
        return kErrWasStillDrawing;
    }
    out->pixels = impl_->lock();
    out->pitch = impl_->pitch;
    out->rgbBitCount = std::uint32_t(bitsPerPixel(impl_->format));
    return kOk;
}

Result Surface::unlock() {
    if (!impl_->locked()) return kErrNotLocked;
    impl_->unlock();
    return kOk;
}

// The context is counted only once both allocations have succeeded, and *out stays null on every
// failure after the first test. The context belongs to this surface until releaseDC deletes it.
Result Surface::getDC(DeviceContext** out) {
    if (!out) return kErrInvalidParams;
    *out = nullptr;
    if (ORVEX_FAULT(getDC)) return kErrGeneric;
    auto* impl = new (std::nothrow) DeviceContext::Impl;
    if (!impl) return kErrOutOfMemory;
    impl->surface = this;
    auto* dc = new (std::nothrow) DeviceContext(impl);
    if (!dc) {
        delete impl;
        return kErrOutOfMemory;
    }
    ++impl_->dcCount;
    *out = dc;
    return kOk;
}

// Only a context of this very surface is taken. After any answer but kErrInvalidParams the context
// is gone, so a caller must not give it back again on kErrGeneric.
Result Surface::releaseDC(DeviceContext* dc) {
    if (!dc || implOf(dc)->surface != this) return kErrInvalidParams;
    --impl_->dcCount;
    delete dc;  // freed even when the fault is set, so that a failing release leaks nothing
    if (ORVEX_FAULT(releaseDC)) return kErrGeneric;
    return kOk;
}

Result Surface::restore() { return kOk; }

// Loss comes only from the fault points, chosen by the surface's caps; a plain off-screen surface
// answers kOk.
Result Surface::isLost() const {
    if (impl_->caps & kCapsPrimarySurface) return ORVEX_FAULT(primaryLost);
    if (impl_->caps & kCapsBackBuffer) return ORVEX_FAULT(backBufferLost);
    return kOk;
}

// ---- The primary surface's own operations ----

Result Surface::getAttachedSurface(std::uint32_t caps, Surface** out) {
    if (!out) return kErrInvalidParams;
    *out = nullptr;
    if (!(caps & kCapsBackBuffer) || !impl_->backBuffer)
        return failWith(kErrNotFound, "no back buffer attached");
    if (ORVEX_FAULT(attachedBackBuffer))
        return failWith(kErrNotFound, "back buffer refused (fault injected)");
    // This reference is the caller's own, apart from the one the chain holds, so the back buffer
    // can outlive the primary.
    impl_->backBuffer->addRef();
    *out = impl_->backBuffer;
    return kOk;
}

// The flags are not read. Every refusal up to the trade leaves both surfaces as they were; after
// it the trade stands, even when the call returns an error.
Result Surface::flip(Surface* overrideSurface, std::uint32_t) {
    if (overrideSurface)
        return failWith(kErrInvalidParams, "flipping to another surface is not supported");
    Surface* back = impl_->backBuffer;
    if (!(impl_->caps & kCapsPrimarySurface) || !back)
        return failWith(kErrInvalidObject, "not a flipping surface");
    if (ORVEX_FAULT(flip)) return failWith(kErrGeneric, "flip refused (fault injected)");
    Impl& front = *impl_;
    Impl& rear = *implOf(back);
    // A lock or a PixelWrite hands out raw pointers into a surface's memory. Were the memory
    // traded under them, the writer would go on drawing into the other surface, unseen by its
    // change count.
    if (front.locked() || rear.locked())
        return failWith(kErrWasStillDrawing, "a locked surface cannot be flipped");
    if (front.writing() || rear.writing())
        return failWith(kErrWasStillDrawing, "a surface being written cannot be flipped");
    // A page flip: the two surfaces trade their memory, nothing is copied.
    front.tradePixels(rear);
    // Runs after the trade, when front holds the finished frame. The result is tested only after
    // hashFlip, so a frame that could not be shown is hashed as well.
    const bool shown = activeDriver().present(front, screenPalette());
    hashFlip(front, screenPalette());
    if (!shown) return kErrGeneric;
    // An output of the run that failed (its line written) fails the run at this flip.
    if (takeOutputFailure()) return failWith(kErrGeneric, "an output of the run failed");
    return kOk;
}

// The pointer is kept in two places, on the surface for palette() and with the display for
// showing, and both are set together. Passing nullptr clears both.
Result Surface::setPalette(Palette* palette) {
    if (!(impl_->caps & kCapsPrimarySurface))
        return failWith(kErrUnsupported, "palettes go on the primary surface");
    impl_->palette = palette;
    setScreenPalette(palette);
    return kOk;
}

void Surface::addRef() { ++impl_->refCount; }

// A primary and its back buffer point at each other, but only the primary's link holds a
// reference. Whichever is freed first has to clear the other's link.
void Surface::release() {
    if (--impl_->refCount > 0) return;
    if (Surface* back = impl_->backBuffer) {
        // The primary's chain holds one reference on its back buffer.
        impl_->backBuffer = nullptr;
        // Cut before the release below: if that frees the back buffer, the nested call finds no
        // primary to reach back to, and if a caller still holds it, it keeps no pointer to a freed
        // primary.
        implOf(back)->primary = nullptr;
        back->release();
    }
    if (Surface* front = impl_->primary) {
        // A back buffer freed before its primary: the primary must not keep pointing at it.
        implOf(front)->backBuffer = nullptr;
        impl_->primary = nullptr;
    }
    // Has to come last, since the destructor deletes the Impl that the steps above use.
    delete this;
}

}  // namespace orvex::platform
