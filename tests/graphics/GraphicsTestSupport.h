// Helpers shared by the graphics tests: raw pixel access and the message of a thrown
// engine exception.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "core/Exception.h"
#include "platform/platform.h"

namespace orvex::testing {

inline std::uint32_t rawPixel(platform::Surface* s, std::int32_t x, std::int32_t y) {
    const std::uint8_t* p = s->pixels() + std::size_t(y) * std::size_t(s->pitch()) +
                            std::size_t(x) * std::size_t(platform::bytesPerPixel(s->format()));
    std::uint32_t v = 0;
    std::memcpy(&v, p, std::size_t(platform::bytesPerPixel(s->format())));
    return v;
}

inline void setRawPixel(platform::Surface* s, std::int32_t x, std::int32_t y, std::uint32_t v) {
    std::uint8_t* p = s->pixels() + std::size_t(y) * std::size_t(s->pitch()) +
                      std::size_t(x) * std::size_t(platform::bytesPerPixel(s->format()));
    std::memcpy(p, &v, std::size_t(platform::bytesPerPixel(s->format())));
}

inline void fillRaw(platform::Surface* s, std::uint32_t v) {
    for (std::int32_t y = 0; y < s->height(); ++y)
        for (std::int32_t x = 0; x < s->width(); ++x) setRawPixel(s, x, y, v);
}

// The message of the engine exception that f throws; empty if it throws none.
template <typename F>
std::string thrownMessage(F&& f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.getMessage();
    }
    return "";
}

}  // namespace orvex::testing
