#include "platform/display/PartialPixels.h"

#include <algorithm>
#include <new>
#include <utility>

namespace orvex::platform {

namespace {

bool partial(std::uint8_t alpha) { return alpha != 0 && alpha != 255; }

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
    try {
        p->rows_.resize(std::size_t(height));
        p->keyedRows.reserve(std::size_t(height));
        p->blendRows.reserve(std::size_t(height));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    p->width_ = width;
    p->height_ = height;
    p->bytesPerPixel_ = bytesPerPixel;
    p->alpha_ = std::move(alpha);
    p->colours_ = std::move(colours);
    for (std::int32_t y = 0; y < height; ++y) p->spanRow(y);
    return p;
}

void PartialPixels::spanRow(std::int32_t y) {
    const std::uint8_t* row = alpha_.data() + std::size_t(y) * std::size_t(width_);
    Span& span = rows_[std::size_t(y)];
    const bool had = span.begin != span.end;
    span = Span{0, 0};
    for (std::int32_t x = 0; x < width_; ++x)
        if (partial(row[x])) {
            if (span.begin == span.end) span.begin = x;
            span.end = x + 1;
        }
    partialRows_ += int(span.begin != span.end) - int(had);
}

bool PartialPixels::areaWritten(const Rect& area) {
    const std::int32_t left = std::max(area.left, 0), right = std::min(area.right, width_);
    const std::int32_t top = std::max(area.top, 0), bottom = std::min(area.bottom, height_);
    for (std::int32_t y = top; y < bottom && left < right; ++y) {
        const Span span = rows_[std::size_t(y)];
        if (span.begin >= right || span.end <= left) continue;  // nothing partial was written
        std::uint8_t* row = alpha_.data() + std::size_t(y) * std::size_t(width_);
        std::fill(row + left, row + right, std::uint8_t(255));
        spanRow(y);
    }
    return partialRows_ > 0;
}

bool PartialPixels::anyIn(const Rect& r) const {
    for (std::int32_t y = r.top; y < r.bottom; ++y) {
        const Span span = rows_[std::size_t(y)];
        if (span.begin < r.right && r.left < span.end) return true;
    }
    return false;
}

}  // namespace orvex::platform
