// Front buffer to window framebuffer: conversion and nearest-neighbour scaling in one pass
// over the picture's area.
#include "platform/display/present/FramePresenter.h"

#include <algorithm>
#include <cstring>

#include "platform/display/present/PicturePoint.h"

namespace orvex::platform {

namespace {

// The bits of one channel mask, filled from an 8-bit value (stretched when the channel is
// wider than 8 bits, cut when narrower).
std::array<std::uint32_t, 256> channelTable(std::uint32_t mask) {
    std::array<std::uint32_t, 256> table{};
    // A mask without bits must leave here: the loop below looks for the lowest set bit and would
    // find none. The table stays all zero, so pack() adds nothing for that channel.
    if (mask == 0) return table;
    int shift = 0;
    while (!((mask >> shift) & 1u)) ++shift;
    // Held in 64 bits because c * top passes 32 bits once a channel is wider than 24 bits.
    const std::uint64_t top = std::uint64_t(mask >> shift);  // all ones, the channel's width
    // Adding 127 before dividing by 255 rounds to the nearest step, and 0 and 255 land exactly on
    // 0 and top. For a 5-bit channel (top 31), c = 128 gives (3968 + 127) / 255 = 16.
    for (std::uint32_t c = 0; c < 256; ++c)
        table[c] = std::uint32_t(((std::uint64_t(c) * top + 127) / 255) << shift) & mask;
    return table;
}

// One row through a table, straight or through the column map. The pointers never
// overlap, which lets the compiler keep the table loads ahead of the stores.
template <typename SourcePixel>
void convertRow(const SourcePixel* __restrict in, std::uint32_t* __restrict out,
                const std::uint32_t* __restrict table, std::int32_t width) {
    for (std::int32_t x = 0; x < width; ++x) out[x] = table[in[x]];
}

// columns holds at least width entries, each a column inside the source row; nothing is checked
// here.
template <typename SourcePixel>
void convertRowScaled(const SourcePixel* __restrict in, std::uint32_t* __restrict out,
                      const std::uint32_t* __restrict table, const std::int32_t* __restrict columns,
                      std::int32_t width) {
    for (std::int32_t x = 0; x < width; ++x) out[x] = table[in[columns[x]]];
}

}  // namespace

void FramePresenter::setTarget(std::int32_t width, std::int32_t height,
                               const WindowPixelLayout& layout) {
    // layoutKnown_ makes the first call build the tables even when the layout equals the default
    // one. Without it red_, green_ and blue_ would stay zero and each packed pixel would hold
    // alpha alone.
    if (!layoutKnown_ || layout != layout_) {
        layout_ = layout;
        layoutKnown_ = true;
        rebuildChannelTables();
    }
    if (width != targetWidth_ || height != targetHeight_) {
        targetWidth_ = std::max(width, 0);
        targetHeight_ = std::max(height, 0);
        rebuildArea();
    }
}

void FramePresenter::setSource(std::int32_t width, std::int32_t height, PixelFormat format) {
    // The format needs no rebuild, since the maps depend on sizes only; draw() compares it with
    // the front buffer's.
    sourceFormat_ = format;
    if (width != sourceWidth_ || height != sourceHeight_) {
        sourceWidth_ = std::max(width, 0);
        sourceHeight_ = std::max(height, 0);
        rebuildArea();
    }
}

void FramePresenter::rebuildChannelTables() {
    red_ = channelTable(layout_.red);
    green_ = channelTable(layout_.green);
    blue_ = channelTable(layout_.blue);
    // Alpha bits may lie in the top byte here, because the 16-bit conversion is handed them as its
    // fill.
    xrgbOrder_ = layout_.red == 0x00FF0000 && layout_.green == 0x0000FF00 &&
                 layout_.blue == 0x000000FF && (layout_.alpha & 0x00FFFFFFu) == 0;
    // A plain copy also needs a layout without alpha: copied pixels keep the source's top byte, so
    // nothing would set the alpha bits to opaque.
    identity_ = xrgbOrder_ && layout_.alpha == 0;
    // Both tables hold pixels packed for the previous layout. They are refilled by the next draw
    // that needs them, not here.
    wideValid_ = false;
    narrowValid_ = false;
}

// The largest area of the picture's aspect that fits the window, centred; each of its
// columns and rows samples the source at its centre.
void FramePresenter::rebuildArea() {
    // Emptied first, so that a return on a zero size leaves an area for which drawRows() writes
    // nothing.
    picture_ = PictureArea{};
    columns_.clear();
    rows_.clear();
    if (targetWidth_ <= 0 || targetHeight_ <= 0 || sourceWidth_ <= 0 || sourceHeight_ <= 0) return;
    const std::int64_t tw = targetWidth_, th = targetHeight_, sw = sourceWidth_, sh = sourceHeight_;
    std::int64_t w = tw, h = th;
    // Compares tw / sw with th / sh by cross-multiplying, so no fraction is lost; the smaller
    // scale fills its side of the window and the other side is derived. For 640x480 in 1920x1080,
    // 921600 > 691200, so the height is filled, w = 640 * 1080 / 480 = 1440, and the picture
    // starts at x = 240. The lower bound of 1 keeps a very flat or narrow picture from vanishing.
    if (tw * sh <= th * sw)
        h = std::max<std::int64_t>(1, sh * tw / sw);
    else
        w = std::max<std::int64_t>(1, sw * th / sh);
    picture_ = PictureArea{std::int32_t((tw - w) / 2), std::int32_t((th - h) / 2), std::int32_t(w),
                           std::int32_t(h)};
    columns_.resize(std::size_t(w));
    rows_.resize(std::size_t(h));
    // PicturePoint.cpp takes window points back through the same sampledSource(), so both must
    // keep using it for a point to name the source pixel shown there.
    for (std::int64_t x = 0; x < w; ++x) columns_[std::size_t(x)] = sampledSource(x, w, sw);
    for (std::int64_t y = 0; y < h; ++y) rows_[std::size_t(y)] = sampledSource(y, h, sh);
}

void FramePresenter::refreshWideTable() {
    if (wideValid_) return;
    // One entry for each 16-bit value, so a source pixel can index the table without a range
    // check.
    wide_.resize(65536);
    for (std::uint32_t p = 0; p < 65536; ++p) {
        const ColorRef c = pixelToColour(PixelFormat::Rgb565, p);
        wide_[p] = pack(redOf(c), greenOf(c), blueOf(c));
    }
    wideValid_ = true;
}

void FramePresenter::refreshPaletteTable(const Palette& palette) {
    const PaletteEntries& entries = palette.entries();
    // The colours themselves are compared with the copy the table was made from, so a palette
    // changed in place is noticed too. narrowValid_ covers the other cause, a new layout.
    if (narrowValid_ &&
        std::memcmp(entries.data(), narrowFrom_.data(), sizeof(PaletteEntries)) == 0)
        return;
    narrowFrom_ = entries;
    for (std::size_t i = 0; i < 256; ++i)
        narrow_[i] = pack(entries[i].red, entries[i].green, entries[i].blue);
    narrowValid_ = true;
}

// Walks the picture's rows and leaves the pixels to the two callables: row for a picture shown at
// its own size, scaledRow with the column map otherwise. The target must have room for the size
// given to setTarget(), as only the source is checked, in draw().
template <typename SourcePixel, typename Row, typename ScaledRow>
void FramePresenter::drawRows(const Surface::Impl& front, std::uint8_t* target,
                              std::int32_t targetPitch, Row row, ScaledRow scaledRow) const {
    const PictureArea& a = picture_;
    if (a.width <= 0 || a.height <= 0) return;
    const bool straight = a.width == sourceWidth_ && a.height == sourceHeight_;
    std::uint8_t* origin =
        target + std::size_t(a.y) * std::size_t(targetPitch) + std::size_t(a.x) * 4;
    // No source row is -1, so the first row is converted and lastRow is set before any copy reads
    // it.
    std::int32_t lastSourceRow = -1;
    const std::uint32_t* lastRow = nullptr;
    for (std::int32_t y = 0; y < a.height; ++y) {
        auto* out =
            reinterpret_cast<std::uint32_t*>(origin + std::size_t(y) * std::size_t(targetPitch));
        const std::int32_t sourceRow = straight ? y : rows_[std::size_t(y)];
        // Rows repeated by an enlargement are copies of the one above.
        if (sourceRow == lastSourceRow) {
            // With 240 source rows shown on 480, each is converted once and copied once. The copy
            // reads the target back, so rows already written must stay untouched until the loop
            // ends.
            std::memcpy(out, lastRow, std::size_t(a.width) * 4);
            continue;
        }
        const auto* in = reinterpret_cast<const SourcePixel*>(
            front.pixels + std::size_t(sourceRow) * std::size_t(front.pitch));
        if (straight)
            row(in, out, a.width);
        else
            scaledRow(in, out, columns_.data(), a.width);
        lastSourceRow = sourceRow;
        lastRow = out;
    }
}

void FramePresenter::draw(const Surface::Impl& front, const Palette& palette, std::uint8_t* target,
                          std::int32_t targetPitch) {
    // columns_ and rows_ were made for the size given to setSource(); with a smaller front buffer
    // they would index past its pixels. On a mismatch the target is left as it was.
    if (!target || front.width != sourceWidth_ || front.height != sourceHeight_ ||
        front.format != sourceFormat_)
        return;
    switch (front.format) {
        case PixelFormat::Rgb565:
            if (xrgbOrder_) {
                drawRgb565(front, target, targetPitch);
            } else {
                refreshWideTable();
                drawThrough<std::uint16_t>(front, target, targetPitch, wide_.data());
            }
            break;
        case PixelFormat::Indexed8:
            refreshPaletteTable(palette);
            drawThrough<std::uint8_t>(front, target, targetPitch, narrow_.data());
            break;
        case PixelFormat::Xrgb8888:
            if (identity_) {
                drawRows<std::uint32_t>(
                    front, target, targetPitch,
                    [](const std::uint32_t* in, std::uint32_t* out, std::int32_t width) {
                        std::memcpy(out, in, std::size_t(width) * 4);
                    },
                    [](const std::uint32_t* __restrict in, std::uint32_t* __restrict out,
                       const std::int32_t* __restrict columns, std::int32_t width) {
                        for (std::int32_t x = 0; x < width; ++x) out[x] = in[columns[x]];
                    });
            } else {
                // shuffle() drops the source's top byte and puts the layout's alpha bits in,
                // whatever order the channels have.
                drawRows<std::uint32_t>(
                    front, target, targetPitch,
                    [this](const std::uint32_t* in, std::uint32_t* out, std::int32_t width) {
                        for (std::int32_t x = 0; x < width; ++x) out[x] = shuffle(in[x]);
                    },
                    [this](const std::uint32_t* in, std::uint32_t* out, const std::int32_t* columns,
                           std::int32_t width) {
                        for (std::int32_t x = 0; x < width; ++x) out[x] = shuffle(in[columns[x]]);
                    });
            }
            break;
    }
}

// A scaled picture's rows are converted whole first (their pixels are read about twice
// each when enlarged), then sampled through the column map.
void FramePresenter::drawRgb565(const Surface::Impl& front, std::uint8_t* target,
                                std::int32_t targetPitch) {
    const windowpixels::Rgb565Row convert =
        (forcedConversion_ ? *forcedConversion_ : windowpixels::preferredRgb565Conversion()).row;
    const std::uint32_t fill = layout_.alpha;
    sourceRow_.resize(std::size_t(sourceWidth_));
    // Taken after the resize, which may move the buffer. The scaled callable overwrites this one
    // row for each source row it converts.
    std::uint32_t* converted = sourceRow_.data();
    const std::int32_t sourceWidth = sourceWidth_;
    drawRows<std::uint16_t>(
        front, target, targetPitch,
        [convert, fill](const std::uint16_t* in, std::uint32_t* out, std::int32_t width) {
            convert(in, out, width, fill);
        },
        [convert, fill, converted, sourceWidth](const std::uint16_t* in, std::uint32_t* out,
                                                const std::int32_t* __restrict columns,
                                                std::int32_t width) {
            // Converts the source's full width, not the picture's, because columns_ can point
            // anywhere in the source row.
            convert(in, converted, sourceWidth, fill);
            for (std::int32_t x = 0; x < width; ++x) out[x] = converted[columns[x]];
        });
}

// table needs an entry for every value SourcePixel can hold, 256 or 65536, and must be refreshed
// by the caller beforehand.
template <typename SourcePixel>
void FramePresenter::drawThrough(const Surface::Impl& front, std::uint8_t* target,
                                 std::int32_t targetPitch, const std::uint32_t* table) const {
    drawRows<SourcePixel>(
        front, target, targetPitch,
        [table](const SourcePixel* in, std::uint32_t* out, std::int32_t width) {
            convertRow(in, out, table, width);
        },
        [table](const SourcePixel* in, std::uint32_t* out, const std::int32_t* columns,
                std::int32_t width) { convertRowScaled(in, out, table, columns, width); });
}

void FramePresenter::clear(std::uint8_t* target, std::int32_t targetPitch) const {
    if (!target) return;
    // Black still carries the alpha bits, so the bars are as opaque as the picture. The fill
    // covers the picture's area as well, so it has to come before draw().
    const std::uint32_t black = layout_.alpha;
    for (std::int32_t y = 0; y < targetHeight_; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(target + std::size_t(y) * std::size_t(targetPitch));
        std::fill(row, row + targetWidth_, black);
    }
}

}  // namespace orvex::platform
