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

// The partly transparent pixels of alpha on a 16- or 32-bit surface, with their colours as
// the surface holds them before those of alpha below 128 take the key; nullptr for none.
std::unique_ptr<PartialPixels> partialPixelsOf(const Surface::Impl& s,
                                               const std::vector<std::uint8_t>& alpha) {
    if (s.format == PixelFormat::Indexed8) return nullptr;  // keyed at the threshold alone
    if (std::none_of(alpha.begin(), alpha.end(), partial)) return nullptr;
    const std::size_t rowBytes = std::size_t(s.width) * std::size_t(bytesPerPixel(s.format));
    std::vector<std::uint8_t> colours, kept;
    try {
        colours.resize(rowBytes * std::size_t(s.height));
        kept = alpha;
    } catch (const std::bad_alloc&) {
        return nullptr;  // drawn at the threshold, as on 8 bits
    }
    for (std::int32_t y = 0; y < s.height; ++y)
        std::memcpy(colours.data() + std::size_t(y) * rowBytes, s.row(y), rowBytes);
    return PartialPixels::build(s.width, s.height, bytesPerPixel(s.format), std::move(kept),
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

// Whether value v shows the same as the key would: at 8 bits, every index of the key's
// colour does.
bool showsAs(const Surface::Impl& s, std::uint32_t v, std::uint32_t key, ColorRef keyColour) {
    return s.format == PixelFormat::Indexed8 ? pixelToColour(s.format, v, s.palette) == keyColour
                                             : v == key;
}

// The key for the pixels of alpha below 128 of the surface: the first value from the
// magenta one on that no other pixel has, else the least used (chooseAmong, chooseIndex).
KeyChoice chooseKey(const Surface::Impl& s, const std::uint8_t* alpha) {
    const bool indexed = s.format == PixelFormat::Indexed8;
    const std::size_t values = indexed ? 256 : s.format == PixelFormat::Rgb565 ? 65536 : 1u << 24;
    const std::uint32_t start = colourToPixel(s.format, kFirstCandidate, s.palette);
    if (!indexed) {
        // One bit a value for the values the opaque pixels take: the first free one is found
        // without a count of every value of the format (16 million of them at 32 bits).
        std::vector<std::uint64_t> used(values / 64, 0);
        for (std::int32_t y = 0; y < s.height; ++y)
            for (std::int32_t x = 0; x < s.width; ++x)
                if (!transparent(alpha[std::size_t(y) * std::size_t(s.width) + std::size_t(x)])) {
                    const std::uint32_t v = valueAt(s, x, y);
                    used[v / 64] |= std::uint64_t(1) << (v % 64);
                }
        for (std::size_t i = 0; i < values; ++i) {
            const std::uint32_t v = std::uint32_t((start + i) % values);
            if ((used[v / 64] >> (v % 64) & 1) == 0) {
                KeyChoice choice;
                choice.found = true;
                choice.key = choice.to = v;
                return choice;
            }
        }
    }
    std::vector<std::uint32_t> counts(values, 0);
    for (std::int32_t y = 0; y < s.height; ++y)
        for (std::int32_t x = 0; x < s.width; ++x)
            if (!transparent(alpha[std::size_t(y) * std::size_t(s.width) + std::size_t(x)])) {
                std::uint32_t& c = counts[valueAt(s, x, y)];
                if (c < 0xFFFFFFFFu) ++c;
            }
    return indexed ? chooseIndex(counts, s.palette) : chooseAmong(counts, start);
}

// Sets the pixels of alpha below 128 to the key (and the opaque ones that had it to where
// the choice sends them), makes it the source key and keeps the partly transparent pixels.
bool applyKey(Surface* surface, const std::uint8_t* alpha, const KeyChoice& choice,
              std::unique_ptr<PartialPixels> partials) {
    Surface::Impl& s = *implOf(surface);
    const std::size_t width = std::size_t(s.width);
    const ColorRef keyColour = pixelToColour(s.format, choice.key, s.palette);
    {
        const PixelWrite write = s.writeAll();
        for (std::int32_t y = 0; y < s.height; ++y)
            for (std::int32_t x = 0; x < s.width; ++x) {
                if (transparent(alpha[std::size_t(y) * width + std::size_t(x)])) {
                    setValue(write, s.format, x, y, choice.key);
                    continue;
                }
                if (choice.to == choice.key) continue;
                if (showsAs(s, valueAt(s, x, y), choice.key, keyColour))
                    setValue(write, s.format, x, y, choice.to);
            }
    }
    ColorKey colourKey;
    colourKey.low = colourKey.high = choice.key;
    if (surface->setColorKey(kColorKeySrcBlt, &colourKey) != kOk) return false;
    s.keepPartials(std::move(partials));  // once the pixels are written
    return true;
}

}  // namespace

bool keyTransparentPixels(Surface* surface, const Bitmap* bitmap, std::uint32_t* key) {
    if (!surface || !bitmap || bitmap->alpha.empty()) return false;
    Surface::Impl& s = *implOf(surface);
    if (!s.pixels || s.width != bitmap->width || s.height != bitmap->height) return false;
    // A picture without a pixel below alpha 128 gets no key, as ever, and so is drawn opaque
    // whatever its other alphas.
    if (std::none_of(bitmap->alpha.begin(), bitmap->alpha.end(), transparent)) return false;
    std::unique_ptr<PartialPixels> partials = partialPixelsOf(s, bitmap->alpha);
    const KeyChoice choice = chooseKey(s, bitmap->alpha.data());
    if (!choice.found) return false;
    if (!applyKey(surface, bitmap->alpha.data(), choice, std::move(partials))) return false;
    if (key) *key = choice.key;
    return true;
}

AlphaPixels readAlphaPixels(const Surface* surface, const Rect& area) {
    AlphaPixels out;
    if (!surface) return out;
    const Surface::Impl& s = *implOf(surface);
    const std::int32_t left = std::max(area.left, 0), right = std::min(area.right, s.width);
    const std::int32_t top = std::max(area.top, 0), bottom = std::min(area.bottom, s.height);
    if (!s.pixels || left >= right || top >= bottom) return out;
    out.width = right - left;
    out.height = bottom - top;
    const std::size_t count = std::size_t(out.width) * std::size_t(out.height);
    out.values.resize(count);
    out.alpha.resize(count);
    // Partial pixels are kept for a surface that holds them; the const cast reads them only.
    const PartialPixels* partials = const_cast<Surface::Impl&>(s).partials();
    std::size_t i = 0;
    for (std::int32_t y = top; y < bottom; ++y) {
        const PartialPixels::Span span = partials ? partials->spanOf(y) : PartialPixels::Span{0, 0};
        for (std::int32_t x = left; x < right; ++x, ++i) {
            const std::uint32_t value = pixelValue(s.row(y), s.format, x);
            out.values[i] = value;
            out.alpha[i] = s.hasSrcKey() && value == s.srcKey() ? 0 : 255;
            if (x < span.begin || x >= span.end) continue;
            const std::uint8_t a = *partials->alphaAt(x, y).pixels;
            if (!partial(a)) continue;
            out.alpha[i] = a;
            out.values[i] = pixelValue(partials->coloursAt(x, y).pixels, s.format, 0);
        }
    }
    return out;
}

bool writeAlphaPixels(Surface* surface, const AlphaPixels& pixels,
                      const std::uint32_t* preferredKey) {
    if (!surface) return false;
    Surface::Impl& s = *implOf(surface);
    const std::size_t count = std::size_t(s.width) * std::size_t(s.height);
    if (!s.pixels || s.width != pixels.width || s.height != pixels.height ||
        pixels.values.size() != count || pixels.alpha.size() != count)
        return false;
    {
        const PixelWrite write = s.writeAll();
        for (std::int32_t y = 0; y < s.height; ++y)
            for (std::int32_t x = 0; x < s.width; ++x)
                setValue(write, s.format, x, y,
                         pixels.values[std::size_t(y) * std::size_t(s.width) + std::size_t(x)]);
    }
    const bool indexed = s.format == PixelFormat::Indexed8;
    const bool keyed = std::any_of(pixels.alpha.begin(), pixels.alpha.end(), transparent) ||
                       (!indexed && std::any_of(pixels.alpha.begin(), pixels.alpha.end(), partial));
    if (!keyed) {
        surface->setColorKey(kColorKeySrcBlt, nullptr);
        return true;
    }
    std::unique_ptr<PartialPixels> partials = partialPixelsOf(s, pixels.alpha);
    KeyChoice choice;
    if (preferredKey) {
        const int bits = bitsPerPixel(s.format);
        const std::uint32_t key = bits >= 32 ? *preferredKey : *preferredKey & ((1u << bits) - 1);
        const ColorRef keyColour = pixelToColour(s.format, key, s.palette);
        bool taken = false;
        for (std::int32_t y = 0; y < s.height && !taken; ++y)
            for (std::int32_t x = 0; x < s.width && !taken; ++x)
                taken = !transparent(
                            pixels.alpha[std::size_t(y) * std::size_t(s.width) + std::size_t(x)]) &&
                        showsAs(s, valueAt(s, x, y), key, keyColour);
        if (!taken) {
            choice.found = true;
            choice.key = choice.to = key;
        }
    }
    if (!choice.found) choice = chooseKey(s, pixels.alpha.data());
    if (!choice.found) return false;
    return applyKey(surface, pixels.alpha.data(), choice, std::move(partials));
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
