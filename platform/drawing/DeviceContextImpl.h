/// @file
/// Internal to platform/drawing: what a device context holds. A surface context draws into its
/// surface; a memory context (createCompatibleDC) holds a selected bitmap instead.
#pragma once

#include "platform/display/Colour.h"
#include "platform/drawing/DeviceContext.h"

namespace orvex::platform {

struct DeviceContext::Impl {
    Surface* surface = nullptr;  // not owned
    Bitmap* bitmap = nullptr;    // selected bitmap of a memory context, not owned
    ColorRef textColour = 0;     // black, as a new context starts
    int bkMode = kBkOpaque;
    const Font* font = nullptr;  // selected font, not owned; nullptr: the default
};

inline DeviceContext::Impl* implOf(DeviceContext* dc) { return dc->impl_; }
inline const DeviceContext::Impl* implOf(const DeviceContext* dc) { return dc->impl_; }

class Brush {
public:
    explicit Brush(ColorRef c) : colour(c) {}
    ColorRef colour;
};

}  // namespace orvex::platform
