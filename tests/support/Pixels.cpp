/*
 * Reads and writes single pixels as raw values of the surface's own format, without converting
 * colours. Reading computes the byte address from pitch and pixel size, while writing goes through
 * the surface's write access for a one-pixel rectangle. The whole-surface helpers loop over these
 * two, so pitch padding is neither read nor filled.
 */
#include "support/Pixels.h"

#include <cstring>

#include "platform/display/Colour.h"

namespace orvex::testing {

namespace {

std::size_t offsetOf(const platform::Surface& s, std::int32_t x, std::int32_t y) {
    return std::size_t(y) * std::size_t(s.pitch()) +
           std::size_t(x) * std::size_t(platform::bytesPerPixel(s.format()));
}

}  // namespace

// Pixels are little-endian in memory, as the engine's formats are on this machine.
std::uint32_t rawPixel(const platform::Surface& s, std::int32_t x, std::int32_t y) {
    // Formats narrower than four bytes fill only the low bytes, so the rest must start at zero.
    std::uint32_t value = 0;
    std::memcpy(&value, s.pixels() + offsetOf(s, x, y),
                std::size_t(platform::bytesPerPixel(s.format())));
    return value;
}

void setRawPixel(platform::Surface& s, std::int32_t x, std::int32_t y, std::uint32_t value) {
    const platform::PixelWrite write = s.write(platform::Rect{x, y, x + 1, y + 1});
    // The row pointer is indexed by the surface's own x, not by an offset within the one-pixel
    // rectangle.
    std::memcpy(write.row(y) + std::size_t(x) * std::size_t(platform::bytesPerPixel(s.format())),
                &value, std::size_t(platform::bytesPerPixel(s.format())));
}

void fillRaw(platform::Surface& s, std::uint32_t value) {
    for (std::int32_t y = 0; y < s.height(); ++y)
        for (std::int32_t x = 0; x < s.width(); ++x) setRawPixel(s, x, y, value);
}

std::vector<std::uint32_t> rawPixels(const platform::Surface& s) {
    std::vector<std::uint32_t> out;
    for (std::int32_t y = 0; y < s.height(); ++y)
        for (std::int32_t x = 0; x < s.width(); ++x) out.push_back(rawPixel(s, x, y));
    return out;
}

}  // namespace orvex::testing
