/*
 * Keeps, for a picture with partly transparent pixels, an index of where they lie, so that a blit
 * can send short stretches to the blend and the rest to the keyed kernels. The alpha plane is the
 * source of truth, and each row's span and runs and the count of partial rows are derived from it.
 * Building checks the input, takes all the memory, then premultiplies the colours and indexes
 * every row. A later write sets alpha to 255 and indexes the touched rows again, so the index only
 * shrinks towards empty.
 */
#include "platform/display/PartialPixels.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace orvex::platform {

namespace {

bool partial(std::uint8_t alpha) { return alpha != 0 && alpha != 255; }

// Calls run(begin, end) for each run of a row of alpha, left to right: partial pixels
// fewer than kJoin columns apart joined.
template <class Run>
void eachRun(const std::uint8_t* row, std::int32_t width, Run run) {
    std::int32_t begin = 0, end = 0;  // the run being gathered; empty while none is
    for (std::int32_t x = 0; x < width; ++x) {
        if (!partial(row[x])) continue;
        // The gap is counted from the end of the gathered run. With partial pixels at columns 3
        // and 10 the gap is 10 - 4 = 6 and they join as [3, 11); at 3 and 12 it is 8, so [3, 4) is
        // handed out and a new run starts.
        if (begin != end && x - end >= PartialPixels::kJoin) {
            run(begin, end);
            begin = end;
        }
        if (begin == end) begin = x;
        end = x + 1;
    }
    if (begin != end) run(begin, end);
}

}  // namespace

std::unique_ptr<PartialPixels> PartialPixels::build(std::int32_t width, std::int32_t height,
                                                    int bytesPerPixel,
                                                    std::vector<std::uint8_t> alpha,
                                                    std::vector<std::uint8_t> colours) {
    const std::size_t count = std::size_t(width) * std::size_t(height);
    if (width <= 0 || height <= 0 || (bytesPerPixel != 2 && bytesPerPixel != 4) ||
        alpha.size() != count || colours.size() != count * std::size_t(bytesPerPixel))
        return nullptr;
    if (std::none_of(alpha.begin(), alpha.end(), partial)) return nullptr;
    std::unique_ptr<PartialPixels> p(new (std::nothrow) PartialPixels);
    if (!p) return nullptr;
    // Each row's runs counted first, to give every row the room it needs.
    std::size_t runs = 0;
    try {
        p->rows_.resize(std::size_t(height));
        p->rowRuns_.resize(std::size_t(height));
        for (std::int32_t y = 0; y < height; ++y) {
            std::int32_t inRow = 0;
            eachRun(alpha.data() + std::size_t(y) * std::size_t(width), width,
                    [&](std::int32_t, std::int32_t) { ++inRow; });
            // The count stays 0 until spanRow fills the runs in; only the room is fixed here.
            p->rowRuns_[std::size_t(y)] = RowRuns{runs, 0, inRow};
            runs += std::size_t(inRow);
        }
        p->premultiplied_.resize(colours.size());
        p->runs_.resize(runs);
        // A blit's row is at most its runs and a keyed piece before, between and after them.
        p->keyedRows.resize(std::size_t(height) + runs);
        p->blendRows.resize(runs);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    p->width_ = width;
    p->height_ = height;
    p->bytesPerPixel_ = bytesPerPixel;
    p->alpha_ = std::move(alpha);
    p->colours_ = std::move(colours);
    p->premultiply();
    // Needs the width, the alpha and the zeroed spans in place: a zeroed span reads as a row
    // without partial pixels, so partialRows_ counts up from 0.
    for (std::int32_t y = 0; y < height; ++y) p->spanRow(y);
    return p;
}

void PartialPixels::premultiply() {
    const std::size_t count = alpha_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!partial(alpha_[i])) continue;
        if (bytesPerPixel_ == 2) {
            std::uint16_t c;
            std::memcpy(&c, colours_.data() + i * 2, 2);
            c = kernels::premultipliedPixel(c, alpha_[i]);
            std::memcpy(premultiplied_.data() + i * 2, &c, 2);
        } else {
            std::uint32_t c;
            std::memcpy(&c, colours_.data() + i * 4, 4);
            c = kernels::premultipliedPixel(c, alpha_[i]);
            std::memcpy(premultiplied_.data() + i * 4, &c, 4);
        }
    }
}

void PartialPixels::spanRow(std::int32_t y) {
    const std::uint8_t* row = alpha_.data() + std::size_t(y) * std::size_t(width_);
    Span& span = rows_[std::size_t(y)];
    RowRuns& runs = rowRuns_[std::size_t(y)];
    Span* out = runs_.data() + runs.first;
    // Read before the span is replaced, so that partialRows_ can move by the difference: +1, 0 or
    // -1.
    const bool had = span.begin != span.end;
    runs.count = 0;
    // A row a write has split into more runs than it had room for keeps the last ones in
    // its last run.
    eachRun(row, width_, [&](std::int32_t begin, std::int32_t end) {
        // A row partial in columns 0 to 29 has room for one run. A write over columns 10 to 19
        // leaves [0, 10) and [20, 30), and the second stretches the first to [0, 30). A row with
        // no room never had a partial pixel, and writes make none, so out[-1] is not reached.
        if (runs.count < runs.capacity)
            out[runs.count++] = Span{begin, end};
        else
            out[runs.count - 1].end = end;
    });
    span = runs.count ? Span{out[0].begin, out[runs.count - 1].end} : Span{0, 0};
    partialRows_ += int(span.begin != span.end) - int(had);
}

bool PartialPixels::areaWritten(const Rect& area) {
    const std::int32_t left = std::max(area.left, 0), right = std::min(area.right, width_);
    const std::int32_t top = std::max(area.top, 0), bottom = std::min(area.bottom, height_);
    for (std::int32_t y = top; y < bottom && left < right; ++y) {
        const Span span = rows_[std::size_t(y)];
        if (span.begin >= right || span.end <= left) continue;  // nothing partial was written
        std::uint8_t* row = alpha_.data() + std::size_t(y) * std::size_t(width_);
        // Pixels of alpha 0 are filled too, since a joined run may cover them and they now hold
        // what was written.
        std::fill(row + left, row + right, std::uint8_t(255));
        spanRow(y);
    }
    return partialRows_ > 0;
}

// Judged by each row's whole span, so with partial pixels at columns 3 and 39, columns 10 to 20
// answer true. Rows are not clipped here.
bool PartialPixels::anyIn(const Rect& r) const {
    for (std::int32_t y = r.top; y < r.bottom; ++y) {
        const Span span = rows_[std::size_t(y)];
        if (span.begin < r.right && r.left < span.end) return true;
    }
    return false;
}

}  // namespace orvex::platform
