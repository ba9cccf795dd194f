/// @file
/// Internal to platform/display: the partly transparent pixels of a picture (alpha 1 to 254), kept
/// beside its pixels so that a source-keyed blit from it blends them onto 16- and 32-bit targets.
/// The surface's own pixels stay what keyed drawing has always read (a pixel of alpha below 128
/// holds the source key, one of 128 or more its colour), so every other reader of them (the
/// opaque-span tables, collision masks, 8-bit targets, destination-keyed blits) sees them as
/// before; only the blend reads what is kept here: each pixel's alpha and its colour in the
/// surface's format, and that colour premultiplied by its alpha (kernels::premultipliedPixel),
/// which is what a blend adds the target's share to. The colour itself is kept for pictures
/// made from this one (readAlphaPixels): a premultiplied colour does not give it back. An
/// alpha of 255 means "what the surface shows, keyed": a write over an area sets it there,
/// since the pixels are then what was written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Geometry.h"
#include "platform/display/blit/BlitKernels.h"

namespace orvex::platform {

class PartialPixels {
public:
    // For width x height pixels of bytesPerPixel (2 or 4) bytes: alpha, one byte a pixel row
    // after row, and colours, bytesPerPixel a pixel row after row (read only where the alpha
    // is partial). nullptr when no alpha is partial or memory runs out.
    static std::unique_ptr<PartialPixels> build(std::int32_t width, std::int32_t height,
                                                int bytesPerPixel, std::vector<std::uint8_t> alpha,
                                                std::vector<std::uint8_t> colours);

    // The area was written: its pixels are opaque as written. False once no partial pixel
    // is left anywhere (the surface then drops what is kept here).
    bool areaWritten(const Rect& area);

    // Columns [begin, end) of row y hold every partial pixel of that row (begin == end: none).
    struct Span {
        std::int32_t begin, end;
    };
    Span spanOf(std::int32_t y) const { return rows_[std::size_t(y)]; }
    // The runs of row y that the blend draws, left to right: between them (and around them)
    // no pixel is partial, and those pixels go through the keyed kernels. Partial pixels
    // fewer than kJoin columns apart are in one run: a keyed piece that short costs more
    // than blending it. After a write a run may hold more than the partial pixels left
    // (blending a pixel of alpha 255 keys it as it shows, so that is no error).
    struct Runs {
        const Span* first;
        std::int32_t count;
    };
    static constexpr std::int32_t kJoin = 8;
    Runs runsOf(std::int32_t y) const {
        const RowRuns& r = rowRuns_[std::size_t(y)];
        return Runs{runs_.data() + r.first, r.count};
    }
    // Whether a partial pixel lies in r (inside the picture).
    bool anyIn(const Rect& r) const;

    // The alpha and the colours from the top-left pixel of r.
    kernels::ConstPlane alphaAt(std::int32_t x, std::int32_t y) const {
        return kernels::ConstPlane{
            alpha_.data() + std::size_t(y) * std::size_t(width_) + std::size_t(x),
            std::ptrdiff_t(width_)};
    }
    kernels::ConstPlane coloursAt(std::int32_t x, std::int32_t y) const {
        return planeAt(colours_, x, y);
    }
    // The colours premultiplied by their alpha, where the alpha is partial.
    kernels::ConstPlane premultipliedAt(std::int32_t x, std::int32_t y) const {
        return planeAt(premultiplied_, x, y);
    }

    // Room for what a blit draws, split: the pieces of its rows without partial pixels (for
    // the keyed kernels) and the runs with them (for the blend), as many as a blit of the
    // whole picture makes.
    std::vector<kernels::Extent> keyedRows, blendRows;

private:
    // Where row y's runs lie in runs_: count of them from first, in room for capacity
    // (what the row held when the picture was built; a write never needs more).
    struct RowRuns {
        std::size_t first;
        std::int32_t count, capacity;
    };
    void spanRow(std::int32_t y);
    void premultiply();  // premultiplied_ from alpha_ and colours_
    kernels::ConstPlane planeAt(const std::vector<std::uint8_t>& plane, std::int32_t x,
                                std::int32_t y) const {
        const std::size_t rowBytes = std::size_t(width_) * std::size_t(bytesPerPixel_);
        return kernels::ConstPlane{
            plane.data() + std::size_t(y) * rowBytes + std::size_t(x) * std::size_t(bytesPerPixel_),
            std::ptrdiff_t(rowBytes)};
    }

    std::int32_t width_ = 0, height_ = 0, bytesPerPixel_ = 0;
    std::int32_t partialRows_ = 0;  // rows with a partial pixel
    std::vector<std::uint8_t> alpha_, colours_, premultiplied_;
    std::vector<Span> rows_;
    std::vector<Span> runs_;
    std::vector<RowRuns> rowRuns_;
};

}  // namespace orvex::platform
