// A colour key for the transparent pixels of a loaded picture: a value no opaque pixel has,
// found by counting the values the opaque pixels take once converted to the surface.
#include "platform/drawing/TransparentPixels.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/display/PartialPixels.h"
#include "platform/display/SurfaceImpl.h"
#include "platform/drawing/Bitmap.h"

namespace orvex::platform {

namespace {

bool transparent(std::uint8_t alpha) { return alpha < 128; }
bool partial(std::uint8_t alpha) { return alpha != 0 && alpha != 255; }

// The partly transparent pixels of the picture on a 16- or 32-bit surface, with their colours
// as the surface holds them before those of alpha below 128 take the key; nullptr for none.
std::unique_ptr<PartialPixels> partialPixelsOf(const Surface::Impl& s, const Bitmap& bitmap) {
    if (s.format == PixelFormat::Indexed8) return nullptr;  // keyed at the threshold alone
    if (std::none_of(bitmap.alpha.begin(), bitmap.alpha.end(), partial)) return nullptr;
    const std::size_t rowBytes = std::size_t(s.width) * std::size_t(bytesPerPixel(s.format));
    std::vector<std::uint8_t> colours, alpha;
    try {
        colours.resize(rowBytes * std::size_t(s.height));
        alpha = bitmap.alpha;
    } catch (const std::bad_alloc&) {
        return nullptr;  // drawn at the threshold, as on 8 bits
    }
    for (std::int32_t y = 0; y < s.height; ++y)
        std::memcpy(colours.data() + std::size_t(y) * rowBytes, s.row(y), rowBytes);
    return PartialPixels::build(s.width, s.height, bytesPerPixel(s.format), std::move(alpha),
                                std::move(colours));
}

// A pixel's value without the unused top byte of a 32-bit pixel.
std::uint32_t valueAt(const Surface::Impl& s, std::int32_t x, std::int32_t y) {
    const std::uint32_t value = pixelValue(s.row(y), s.format, x);
    return s.format == PixelFormat::Xrgb8888 ? value & 0x00FFFFFFu : value;
}

void setValue(const PixelWrite& write, PixelFormat format, std::int32_t x, std::int32_t y,
              std::uint32_t value) {
    setPixelValue(write.row(y), format, x, value);
}

int distance(ColorRef a, ColorRef b) {
    const int dr = redOf(a) - redOf(b), dg = greenOf(a) - greenOf(b), db = blueOf(a) - blueOf(b);
    return dr * dr + dg * dg + db * db;
}

// The key and where the opaque pixels that had it go (to == key when none had it).
struct KeyChoice {
    bool found = false;
    std::uint32_t key = 0;
    std::uint32_t to = 0;
};

// Magenta first: a key of that colour is the one a game would pick, and the one a
// picture drawn without transparency shows least surprisingly.
constexpr ColorRef kFirstCandidate = rgb(255, 0, 255);

// counts[v]: the opaque pixels of value v. Takes the first free value from the magenta
// one on, else the least used.
KeyChoice chooseAmong(const std::vector<std::uint32_t>& counts, std::uint32_t start) {
    KeyChoice choice;
    const std::uint32_t n = std::uint32_t(counts.size());
    std::uint32_t least = start;
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t v = (start + i) % n;
        if (counts[v] == 0) {
            choice.found = true;
            choice.key = choice.to = v;
            return choice;
        }
        if (counts[v] < counts[least]) least = v;
    }
    choice.found = true;
    choice.key = least;
    choice.to = least ^ 1u;  // the lowest bit of blue
    return choice;
}

// 8 bits: values are compared by the colour they show, as the collision masks compare
// them, so a key index may not share its colour with an index an opaque pixel has.
KeyChoice chooseIndex(const std::vector<std::uint32_t>& counts, const Palette* palette) {
    std::vector<std::uint32_t> byColour(256, 0);
    ColorRef colours[256];
    for (std::uint32_t i = 0; i < 256; ++i)
        colours[i] = pixelToColour(PixelFormat::Indexed8, i, palette);
    for (std::uint32_t i = 0; i < 256; ++i)
        for (std::uint32_t j = 0; j < 256; ++j)
            if (colours[j] == colours[i]) byColour[i] += counts[j];
    KeyChoice choice =
        chooseAmong(byColour, colourToPixel(PixelFormat::Indexed8, kFirstCandidate, palette));
    if (byColour[choice.key] == 0) return choice;
    // Every colour is shown: the key's pixels go to the nearest colour that differs.
    const ColorRef keyColour = colours[choice.key];
    int best = -1, bestDistance = 0;
    for (std::uint32_t i = 0; i < 256; ++i) {
        if (colours[i] == keyColour) continue;
        const int d = distance(colours[i], keyColour);
        if (best < 0 || d < bestDistance) {
            best = int(i);
            bestDistance = d;
        }
    }
    if (best < 0) return KeyChoice{};  // a palette of one colour holds no key
    choice.to = std::uint32_t(best);
    return choice;
}

}  // namespace

bool keyTransparentPixels(Surface* surface, const Bitmap* bitmap, std::uint32_t* key) {
    if (!surface || !bitmap || bitmap->alpha.empty()) return false;
    Surface::Impl& s = *implOf(surface);
    if (!s.pixels || s.width != bitmap->width || s.height != bitmap->height) return false;
    const std::uint8_t* alpha = bitmap->alpha.data();
    const std::size_t width = std::size_t(s.width);
    // A picture without a pixel below alpha 128 gets no key, as ever, and so is drawn opaque
    // whatever its other alphas.
    if (std::none_of(bitmap->alpha.begin(), bitmap->alpha.end(), transparent)) return false;
    std::unique_ptr<PartialPixels> partials = partialPixelsOf(s, *bitmap);

    const Palette* palette = s.palette;
    const bool indexed = s.format == PixelFormat::Indexed8;
    const std::size_t values = indexed ? 256 : s.format == PixelFormat::Rgb565 ? 65536 : 1u << 24;
    std::vector<std::uint32_t> counts(values, 0);
    for (std::int32_t y = 0; y < s.height; ++y)
        for (std::int32_t x = 0; x < s.width; ++x)
            if (!transparent(alpha[std::size_t(y) * width + std::size_t(x)])) {
                std::uint32_t& c = counts[valueAt(s, x, y)];
                if (c < 0xFFFFFFFFu) ++c;
            }
    const KeyChoice choice =
        indexed ? chooseIndex(counts, palette)
                : chooseAmong(counts, colourToPixel(s.format, kFirstCandidate, palette));
    if (!choice.found) return false;
    // At 8 bits every index of the key's colour moves with it.
    const ColorRef keyColour = pixelToColour(s.format, choice.key, palette);
    {
        const PixelWrite write = s.writeAll();
        for (std::int32_t y = 0; y < s.height; ++y)
            for (std::int32_t x = 0; x < s.width; ++x) {
                if (transparent(alpha[std::size_t(y) * width + std::size_t(x)])) {
                    setValue(write, s.format, x, y, choice.key);
                    continue;
                }
                if (choice.to == choice.key) continue;
                const std::uint32_t v = valueAt(s, x, y);
                if (indexed ? pixelToColour(s.format, v, palette) == keyColour : v == choice.key)
                    setValue(write, s.format, x, y, choice.to);
            }
    }
    ColorKey colourKey;
    colourKey.low = colourKey.high = choice.key;
    if (surface->setColorKey(kColorKeySrcBlt, &colourKey) != kOk) return false;
    s.keepPartials(std::move(partials));  // once the pixels are written
    if (key) *key = choice.key;
    return true;
}

void replacePixelValue(Surface* surface, std::uint32_t from, std::uint32_t to) {
    if (!surface || from == to) return;
    Surface::Impl& s = *implOf(surface);
    if (!s.pixels) return;
    // Only pixels of the old key change, and what is kept of the partly transparent ones
    // stays true: their colours are kept apart from the key they show.
    std::unique_ptr<PartialPixels> partials = s.takePartials();
    {
        const PixelWrite write = s.writeAll();
        for (std::int32_t y = 0; y < s.height; ++y)
            for (std::int32_t x = 0; x < s.width; ++x)
                if (valueAt(s, x, y) == from) setValue(write, s.format, x, y, to);
    }
    s.keepPartials(std::move(partials));
}

}  // namespace orvex::platform
