// Surfaces of any format made directly through the platform, released at the end of scope,
// and the raw pixel helpers that go with them.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/platform.h"
#include "platform/testing/TestHooks.h"
#include "support/Pixels.h"

namespace orvex::testing {

struct SurfaceReleaser {
    void operator()(platform::Surface* s) const {
        if (s) s->release();
    }
};
using SurfacePtr = std::unique_ptr<platform::Surface, SurfaceReleaser>;

inline SurfacePtr makeSurface(std::int32_t w, std::int32_t h, platform::PixelFormat f) {
    platform::Surface* s = nullptr;
    if (platform::createSurfaceWithFormat(w, h, f, &s) != platform::kOk) return nullptr;
    return SurfacePtr(s);
}

}  // namespace orvex::testing
