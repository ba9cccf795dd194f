// The fast blit: validation, then a memcpy per row or a keyed select loop. This is on
// every frame's path (every tile and every sprite); the keyed loops come in one version
// per instruction set (BlitKernels.cpp), the widest one the processor has being used.
#include <cstring>
#include <new>
#include <vector>

#include "platform/BlitKernels.h"
#include "platform/FaultPoints.h"
#include "platform/OpaqueSpans.h"
#include "platform/SurfaceImpl.h"

namespace orvex::platform {

namespace {

using kernels::ConstPlane;
using kernels::Plane;

void copyRows(Plane d, ConstPlane s, std::size_t rowBytes, std::int32_t h) {
    if (d.pitch == s.pitch && std::size_t(d.pitch) == rowBytes) {
        std::memcpy(d.pixels, s.pixels, rowBytes * std::size_t(h));
        return;
    }
    kernels::activeInstructionSet().copy(d, s, rowBytes, h);
}

// The opaque spans of a source-keyed blit's source, or nullptr to go without: a table is
// built on the second keyed read since the pixels last changed anywhere, and brought up
// to date for the rows written since; never while the surface is locked (its pixels may
// be changing under the caller's pointer).
OpaqueSpans* spansOf(Surface::Impl& s) {
    if (s.locked) return nullptr;
    if (s.spans && s.spans->key() == s.srcKey) {
        if (s.changedTop < s.changedBottom) {
            s.spans->rescan(s.pixels, s.pitch, s.changedTop, s.changedBottom,
                            bytesPerPixel(s.format));
            s.changedTop = s.changedBottom = 0;
        }
        return s.spans.get();
    }
    if (++s.keyedReadsSinceChange < 2) return nullptr;
    s.spans =
        OpaqueSpans::build(s.pixels, s.pitch, s.width, s.height, bytesPerPixel(s.format), s.srcKey);
    return s.spans.get();
}

// The caller has mostly just stored the rectangle, one edge at a time. Read as one 16-byte
// load, it could not be forwarded from those stores and would wait for every store before
// them to reach the cache, among them the last blit's pixels: an edge at a time, each
// load takes its value from its own store.
Rect edgesOf(const Rect& r) {
    Rect out;
    out.left = r.left;
    asm("" : "+r"(out.left));
    out.top = r.top;
    asm("" : "+r"(out.top));
    out.right = r.right;
    asm("" : "+r"(out.right));
    out.bottom = r.bottom;
    asm("" : "+r"(out.bottom));
    return out;
}

bool rectInside(const Rect& r, std::int32_t w, std::int32_t h) {
    return r.left >= 0 && r.left <= r.right && r.right <= w && r.top >= 0 && r.top <= r.bottom &&
           r.bottom <= h;
}

}  // namespace

Result Surface::bltFast(std::int32_t x, std::int32_t y, Surface* src, const Rect* srcRect,
                        std::uint32_t flags) {
    // Everything is checked before the first byte moves.
    if (!src) return kErrInvalidParams;
    Impl& s = *src->impl_;
    Impl& d = *impl_;
    const Rect from = srcRect ? edgesOf(*srcRect) : Rect{0, 0, s.width, s.height};
    if (!rectInside(from, s.width, s.height)) return kErrInvalidRect;
    const std::int32_t w = from.right - from.left, h = from.bottom - from.top;
    if (x < 0 || y < 0 || std::int64_t(x) + w > d.width || std::int64_t(y) + h > d.height)
        return kErrInvalidRect;
    if (s.format != d.format) return kErrUnsupported;
    if (ORVEX_FAULT(bltFast)) return kErrGeneric;
    if (w == 0 || h == 0) return kOk;

    const std::size_t bpp = std::size_t(bytesPerPixel(d.format));
    const std::size_t rowBytes = std::size_t(w) * bpp;
    ConstPlane source{s.row(from.top) + std::size_t(from.left) * bpp, s.pitch};
    Plane target{d.row(y) + std::size_t(x) * bpp, d.pitch};

    const bool useSrcKey = (flags & kBltFastSrcColorKey) && s.hasSrcKey;
    const bool useDestKey = (flags & kBltFastDestColorKey) && d.hasDestKey;

    // With the source key, only the columns of each row where the source differs from
    // its key can change the target (in both keyed modes), and a rectangle with none
    // costs nothing more.
    const kernels::Extent* rows = nullptr;
    std::int32_t pieces = 0;
    const std::uint8_t* packed = nullptr;
    if (useSrcKey) {
        if (OpaqueSpans* spans = spansOf(s)) {
            const OpaqueSpans::Pieces found = spans->extentsOf(from, s.pixels, s.pitch, int(bpp));
            if (found.count == 0) return kOk;
            rows = found.rows;
            pieces = found.count;
            packed = found.packed;
        }
    }
    d.rowsChanged(y, y + h);

    // A blit within one surface whose rectangles overlap reads from a copy of the source.
    std::vector<std::uint8_t> scratch;
    if (src == this) {
        const bool overlap =
            x < from.right && from.left < x + w && y < from.bottom && from.top < y + h;
        if (overlap) {
            try {
                scratch.resize(rowBytes * std::size_t(h));
            } catch (const std::bad_alloc&) {
                return kErrOutOfMemory;
            }
            copyRows(Plane{scratch.data(), std::ptrdiff_t(rowBytes)}, source, rowBytes, h);
            source = ConstPlane{scratch.data(), std::ptrdiff_t(rowBytes)};
        }
    }

    if (!useSrcKey && !useDestKey) {
        copyRows(target, source, rowBytes, h);
        return kOk;
    }
    const kernels::KeyMode mode = useSrcKey && useDestKey ? kernels::KeyMode::Both
                                  : useSrcKey             ? kernels::KeyMode::Source
                                                          : kernels::KeyMode::Destination;
    const kernels::InstructionSet& set = kernels::activeInstructionSet();
    switch (d.format) {
        case PixelFormat::Indexed8:
            set.keyed8(target, source, w, h, rows, pieces, packed, mode, s.srcKey, d.destKey);
            break;
        case PixelFormat::Rgb565:
            set.keyed16(target, source, w, h, rows, pieces, packed, mode, s.srcKey, d.destKey);
            break;
        case PixelFormat::Xrgb8888:
            set.keyed32(target, source, w, h, rows, pieces, packed, mode, s.srcKey, d.destKey);
            break;
    }
    return kOk;
}

}  // namespace orvex::platform
