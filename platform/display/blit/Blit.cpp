// The fast blit: validation, then a memcpy per row or a keyed select loop. This is on
// every frame's path (every tile and every sprite); the keyed loops come in one version
// per instruction set (BlitKernels.cpp), the widest one the processor has being used.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "platform/display/PartialPixels.h"
#include "platform/display/SurfaceImpl.h"
#include "platform/display/blit/BlitKernels.h"
#include "platform/display/blit/KernelChoice.h"
#include "platform/display/blit/OpaqueSpans.h"
#include "platform/testing/FaultPoints.h"

namespace orvex::platform {

namespace {

using kernels::ConstPlane;
using kernels::Plane;

void copyRows(Plane d, ConstPlane s, std::size_t rowBytes, std::int32_t h) noexcept {
    if (d.pitch == s.pitch && std::size_t(d.pitch) == rowBytes) {
        std::memcpy(d.pixels, s.pixels, rowBytes * std::size_t(h));
        return;
    }
    kernels::activeInstructionSet().copy(d, s, rowBytes, h);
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

// A blit whose rectangles and keys have been checked.
struct Blit {
    Plane target;
    ConstPlane source;
    std::int32_t w, h;
    kernels::RowList list;  // with the source key, the rows with something to draw
    bool useSrcKey, useDestKey;
    PixelFormat format;
    std::uint32_t srcKey, destKey;
};

// noexcept, as is drawFromCopy: nothing unwinds through the blit's open write, which then
// needs no cleanup path (with one, the blit's small cases were measurably slower).
void draw(const Blit& b) noexcept {
    const std::size_t rowBytes = std::size_t(b.w) * std::size_t(bytesPerPixel(b.format));
    if (!b.useSrcKey && !b.useDestKey) return copyRows(b.target, b.source, rowBytes, b.h);
    const kernels::KeyMode mode = b.useSrcKey && b.useDestKey ? kernels::KeyMode::Both
                                  : b.useSrcKey               ? kernels::KeyMode::Source
                                                              : kernels::KeyMode::Destination;
    const kernels::InstructionSet& set = kernels::activeInstructionSet();
    const kernels::KeyedBlit keyed = b.format == PixelFormat::Indexed8 ? set.keyed8
                                     : b.format == PixelFormat::Rgb565 ? set.keyed16
                                                                       : set.keyed32;
    keyed(b.target, b.source, b.w, b.h, b.list, mode, b.srcKey, b.destKey);
}

// Out of line: the copy's memory would weigh on every other blit's path.
[[gnu::noinline]] Result drawFromCopy(Blit b) noexcept {
    const std::size_t rowBytes = std::size_t(b.w) * std::size_t(bytesPerPixel(b.format));
    std::vector<std::uint8_t> scratch;
    try {
        scratch.resize(rowBytes * std::size_t(b.h));
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    copyRows(Plane{scratch.data(), std::ptrdiff_t(rowBytes)}, b.source, rowBytes, b.h);
    b.source = ConstPlane{scratch.data(), std::ptrdiff_t(rowBytes)};
    draw(b);
    return kOk;
}

// A source-keyed blit from a picture with partly transparent pixels: the runs of partial
// pixels are blended, the rest of each row drawn by the keyed kernels as ever (its pixels
// are opaque or transparent, which is what the blend would make of them too). Out of line,
// as drawFromCopy.
[[gnu::noinline]] Result drawBlending(const Blit& b, PartialPixels& p, const Rect& from) noexcept {
    // Written field by field where the kernels read them: an extent made whole and then
    // copied would be read back from its stores' bytes, which cannot be forwarded.
    kernels::Extent* const keyed = p.keyedRows.data();
    kernels::Extent* const blended = p.blendRows.data();
    std::int32_t keyedCount = 0, blendedCount = 0;
    auto piece = [](kernels::Extent& e, std::int32_t y, std::int32_t begin, std::int32_t end,
                    bool solid) {
        e.row = std::uint16_t(y);
        e.begin = std::uint16_t(begin);
        e.end = std::uint16_t(end);
        e.solid = solid;
    };
    const kernels::InstructionSet& set = kernels::activeInstructionSet();
    const std::int32_t shortest =
        std::max(PartialPixels::kJoin, set.keyApart / bytesPerPixel(b.format));
    std::int32_t next = 0;  // the list's next row
    for (std::int32_t y = 0; y < b.h; ++y) {
        std::int32_t keyedFrom = 0, keyedTo = b.w;  // what the runs leave of it is keyed
        bool solid = false;
        if (b.list.rows) {
            const bool hasDrawn = next < b.list.count && b.list.rows[next].row == y;
            keyedTo = 0;
            if (hasDrawn) {
                const kernels::Extent& drawn = b.list.rows[next++];
                keyedFrom = drawn.begin;
                keyedTo = drawn.end;
                solid = drawn.solid;
            }
        }
        // Most rows hold no partial pixel in the rectangle, or draw too few pixels for any
        // opaque piece of them to be worth keying apart: the span of their partial pixels
        // settles them.
        const PartialPixels::Span span = p.spanOf(from.top + y);
        const std::int32_t spanFrom = std::max(span.begin, from.left) - from.left;
        const std::int32_t spanTo = std::min(span.end, from.right) - from.left;
        if (spanFrom >= spanTo) {
            if (keyedFrom < keyedTo) piece(keyed[keyedCount++], y, keyedFrom, keyedTo, solid);
            continue;
        }
        if (keyedTo - keyedFrom < shortest) {
            const bool drawn = keyedFrom < keyedTo;
            piece(blended[blendedCount++], y, drawn ? std::min(spanFrom, keyedFrom) : spanFrom,
                  drawn ? std::max(spanTo, keyedTo) : spanTo, false);
            continue;
        }
        // The blended piece being gathered: runs, and the opaque pieces too short to key.
        std::int32_t blendFrom = 0, blendTo = 0;
        // A sheet's row holds the runs of every cell along it: the first one reaching the
        // rectangle is searched for, and the walk ends at the first one past it.
        const PartialPixels::Runs runs = p.runsOf(from.top + y);
        const PartialPixels::Span* const last = runs.first + runs.count;
        const PartialPixels::Span* run = std::upper_bound(
            runs.first, last, from.left, [](std::int32_t x, const auto& r) { return x < r.end; });
        for (; run != last && run->begin < from.right; ++run) {
            const std::int32_t begin = std::max(run->begin, from.left) - from.left;
            const std::int32_t end = std::min(run->end, from.right) - from.left;
            const std::int32_t gapTo = std::min(begin, keyedTo);
            if (gapTo - keyedFrom >= shortest) {
                if (blendFrom < blendTo)
                    piece(blended[blendedCount++], y, blendFrom, blendTo, false);
                piece(keyed[keyedCount++], y, keyedFrom, gapTo, solid);
                blendFrom = begin;
            } else if (blendFrom == blendTo) {
                blendFrom = keyedFrom < gapTo ? keyedFrom : begin;
            }
            blendTo = end;
            keyedFrom = std::max(keyedFrom, end);
        }
        if (keyedTo - keyedFrom >= shortest || (blendFrom == blendTo && keyedFrom < keyedTo)) {
            piece(keyed[keyedCount++], y, keyedFrom, keyedTo, solid);
        } else if (keyedFrom < keyedTo) {
            blendTo = keyedTo;
        }
        if (blendFrom < blendTo) piece(blended[blendedCount++], y, blendFrom, blendTo, false);
    }
    if (keyedCount) {
        Blit keyedBlit = b;
        keyedBlit.list = kernels::RowList{keyed, keyedCount, nullptr};
        draw(keyedBlit);
    }
    const kernels::BlendBlit blend = b.format == PixelFormat::Rgb565 ? set.blend16 : set.blend32;
    blend(b.target, b.source, p.premultipliedAt(from.left, from.top),
          p.alphaAt(from.left, from.top), blended, blendedCount, b.srcKey);
    return kOk;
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
    const bool useSrcKey = (flags & kBltFastSrcColorKey) && s.hasSrcKey();
    const bool useDestKey = (flags & kBltFastDestColorKey) && d.hasDestKey;
    // Partly transparent pixels are blended by source-keyed blits alone (with the destination
    // key too, or within one surface, they are keyed as their alpha's threshold made them).
    PartialPixels* partials = useSrcKey && !useDestKey && src != this ? s.partials() : nullptr;

    // With the source key, only the columns of each row where the source differs from
    // its key can change the target (in both keyed modes), and a rectangle with none
    // costs nothing more.
    kernels::RowList list{nullptr, 0, nullptr};
    if (useSrcKey) {
        if (OpaqueSpans* spans = s.spansForKeyedRead()) {
            list = spans->extentsOf(from, s.pixels, s.pitch, int(bpp));
            if (list.count == 0 && !(partials && partials->anyIn(from))) return kOk;
        }
    }

    // Opened only now: a fully transparent rectangle has returned without writing, and the
    // source's table has been read (within one surface it is not read while a write is open).
    const PixelWrite write = d.write(Rect{x, y, x + w, y + h});
    const ConstPlane source{s.row(from.top) + std::size_t(from.left) * bpp, s.pitch};
    const Plane target{write.row(y) + std::size_t(x) * bpp, write.pitch()};
    const Blit blit{target,    source,     w,        h,          list,
                    useSrcKey, useDestKey, d.format, s.srcKey(), d.destKey};
    if (partials) return drawBlending(blit, *partials, from);
    // A blit within one surface whose rectangles overlap reads from a copy of the source
    // (packed pixels are one already).
    if (src == this && !list.packed && x < from.right && from.left < x + w && y < from.bottom &&
        from.top < y + h)
        return drawFromCopy(blit);
    draw(blit);
    return kOk;
}

}  // namespace orvex::platform
