// The one conversion between 0x00BBGGRR colours and pixel values, and the palette's
// nearest-colour search. Every drawing path goes through here so that a colour written
// by a fill, a text or a bitmap copy reads back the same way everywhere.
#include "platform/display/Colour.h"
#include "platform/display/ColourRows.h"

#include <array>

#include "platform/display/Display.h"

namespace orvex::platform {

// A null out only asks whether the depth is supported. On false, *out keeps its old value, so a
// caller must check the result before using it.
bool formatForDepth(int bits, PixelFormat* out) {
    PixelFormat f;
    switch (bits) {
        case 8:
            f = PixelFormat::Indexed8;
            break;
        case 16:
            f = PixelFormat::Rgb565;
            break;
        case 32:
            f = PixelFormat::Xrgb8888;
            break;
        default:
            return false;
    }
    if (out) *out = f;
    return true;
}

// Integer division spreads each field so that its top value lands exactly on 255. Index 227 is 111
// 000 11 in bits, which gives red 7 * 255 / 7 = 255, green 0 and blue 3 * 255 / 3 = 255.
PaletteEntries colourCube() {
    PaletteEntries entries{};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i].red = std::uint8_t(((i >> 5) & 7) * 255 / 7);
        entries[i].green = std::uint8_t(((i >> 2) & 7) * 255 / 7);
        entries[i].blue = std::uint8_t((i & 3) * 255 / 3);
    }
    return entries;
}

namespace {

// The result can be bound without a check: screenPalette() falls back to the colour cube when no
// palette is attached.
const Palette& paletteOrDisplay(const Palette* palette) {
    return palette ? *palette : *screenPalette();
}

}  // namespace

namespace {

// Adding 127 before dividing by 255 rounds to the nearest step instead of down. Red 128 gives (128
// * 31 + 127) / 255 = 16. Component 255 gives exactly 31 (or 63 for green), so no field spills
// into its neighbour.
std::uint32_t toRgb565(ColorRef colour) {
    const std::uint32_t r5 = (std::uint32_t(redOf(colour)) * 31 + 127) / 255;
    const std::uint32_t g6 = (std::uint32_t(greenOf(colour)) * 63 + 127) / 255;
    const std::uint32_t b5 = (std::uint32_t(blueOf(colour)) * 31 + 127) / 255;
    return (r5 << 11) | (g6 << 5) | b5;
}

// Red and blue change places: 0x00112233 has red 0x33 and blue 0x11 and becomes 0x00332211. The
// top byte of the result is 0 whatever the colour's top byte holds.
std::uint32_t toXrgb8888(ColorRef colour) {
    return (std::uint32_t(redOf(colour)) << 16) | (std::uint32_t(greenOf(colour)) << 8) |
           blueOf(colour);
}

}  // namespace

std::uint32_t colourToPixel(PixelFormat format, ColorRef colour, const Palette* palette) {
    switch (format) {
        case PixelFormat::Rgb565:
            return toRgb565(colour);
        case PixelFormat::Xrgb8888:
            return toXrgb8888(colour);
        case PixelFormat::Indexed8:
            return paletteOrDisplay(palette).nearestIndex(colour & 0x00FFFFFFu);
    }
    // Reached only by a format value outside the enum.
    return 0;
}

// out must have room for count pixels of the format's own type and be aligned for it. A count of 0
// writes nothing.
void coloursToPixels(PixelFormat format, const ColorRef* colours, std::size_t count, void* out,
                     const Palette* palette) {
    switch (format) {
        case PixelFormat::Rgb565: {
            auto* pixels = static_cast<std::uint16_t*>(out);
            for (std::size_t i = 0; i < count; ++i) pixels[i] = std::uint16_t(toRgb565(colours[i]));
            break;
        }
        case PixelFormat::Xrgb8888: {
            auto* pixels = static_cast<std::uint32_t*>(out);
            for (std::size_t i = 0; i < count; ++i) pixels[i] = toXrgb8888(colours[i]);
            break;
        }
        case PixelFormat::Indexed8: {
            // A run of one colour asks the palette once.
            const Palette& searched = paletteOrDisplay(palette);
            auto* pixels = static_cast<std::uint8_t*>(out);
            // The test i > 0 comes first, so colours[-1] is never read. Colours are compared with
            // their top byte included, so two that differ only there cost one more lookup but get
            // the same index.
            for (std::size_t i = 0; i < count; ++i)
                pixels[i] = i > 0 && colours[i] == colours[i - 1]
                                ? pixels[i - 1]
                                : searched.nearestIndex(colours[i] & 0x00FFFFFFu);
            break;
        }
    }
}

// Rgb565 fields are widened by repeating their top bits in the low ones, so 31 becomes 248 | 7 =
// 255 and 0 stays 0. Plain shifts would turn white into a light grey. Converting the result back
// with toRgb565 gives the same pixel.
ColorRef pixelToColour(PixelFormat format, std::uint32_t pixel, const Palette* palette) {
    switch (format) {
        case PixelFormat::Rgb565: {
            const std::uint32_t r5 = (pixel >> 11) & 31, g6 = (pixel >> 5) & 63, b5 = pixel & 31;
            return rgb(std::uint8_t((r5 << 3) | (r5 >> 2)), std::uint8_t((g6 << 2) | (g6 >> 4)),
                       std::uint8_t((b5 << 3) | (b5 >> 2)));
        }
        case PixelFormat::Xrgb8888:
            return rgb(std::uint8_t(pixel >> 16), std::uint8_t(pixel >> 8), std::uint8_t(pixel));
        case PixelFormat::Indexed8: {
            const PaletteEntry& e = paletteOrDisplay(palette).entries()[pixel & 0xFF];
            return rgb(e.red, e.green, e.blue);
        }
    }
    // No valid colour equals this value, because rgb() leaves the top byte 0.
    return kInvalidColor;
}

// ---- Palette ----

// A direct-mapped cache of nearest-entry answers: bitmap copies and colour matching ask
// for the same few colours over and over, and a full search is 256 distance sums.
struct Palette::Impl {
    // Must stay a power of two, since nearestIndex masks with kSlots - 1, and must match the 12
    // hash bits taken there.
    static constexpr std::size_t kSlots = 4096;
    // colour + 1 per slot (0: empty) and the answer for it.
    std::array<std::uint32_t, kSlots> keys{};
    std::array<std::uint8_t, kSlots> indices{};
    // Emptying the keys is enough: an index is read only after its key has matched.
    void clear() { keys.fill(0); }
};

Palette::Palette() : impl_(new Impl) {}
Palette::~Palette() { delete impl_; }

// Cached answers belong to the old entries. Without the clear, nearestIndex would go on returning
// indices chosen for colours that are gone.
Result Palette::setEntries(const PaletteEntries& entries) {
    entries_ = entries;
    impl_->clear();
    return kOk;
}

// Although const, this writes the cache behind impl_, so calls on one palette from several threads
// need a lock outside.
std::uint8_t Palette::nearestIndex(ColorRef colour) const {
    colour &= 0x00FFFFFFu;
    // The product wraps at 32 bits and its top 12 bits pick the slot; colour 1 goes to slot 2531.
    const std::uint32_t hash = (colour * 2654435761u) >> 20;  // 12 bits
    const std::size_t slot = hash & (Impl::kSlots - 1);
    // colour + 1 runs from 1 to 0x01000000, so it never matches the 0 of an empty slot, even for
    // black.
    if (impl_->keys[slot] == colour + 1) return impl_->indices[slot];

    const int r = redOf(colour), g = greenOf(colour), b = blueOf(colour);
    int best = 0;
    // Larger than the greatest possible distance, 3 * 255 * 255 = 195075, so entry 0 is always
    // accepted first.
    int bestDistance = 1 << 30;
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& e = entries_[i];
        const int dr = e.red - r, dg = e.green - g, db = e.blue - b;
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {  // strict: the lowest index wins ties, exact matches included
            bestDistance = d;
            best = i;
            if (d == 0) break;
        }
    }
    // A colour that shares the slot is simply overwritten; it is searched again when next asked
    // for.
    impl_->keys[slot] = colour + 1;
    impl_->indices[slot] = std::uint8_t(best);
    return std::uint8_t(best);
}

void Palette::release() { delete this; }

}  // namespace orvex::platform
