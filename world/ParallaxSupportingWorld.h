/// @file
/// The kind of world whose scroll position can be set from outside, so that it can serve as
/// a layer of a parallax world.
#pragma once
#pragma GCC visibility push(default)

#include "world/AbstractWorld.h"

namespace orvex {

/// @addtogroup worlds
/// @{

/// A world whose drawing offsets a parallax world can set, so that it can be one of its
/// layers (MapWorld is one).
class ParallaxSupportingWorld : public AbstractWorld {
public:
    ParallaxSupportingWorld() = default;
    ~ParallaxSupportingWorld() override = default;

    /// offsetX / offsetY under direct offset control, else derived from the view.
    float getBackgroundOffsetX() override;
    float getBackgroundOffsetY() override;  ///< as getBackgroundOffsetX

    /// Freezes the offsets the current view gives and from then on takes them only from
    /// the two setters. There is no way back; calling it again changes nothing.
    void enableDirectOffsetControl();
    /// True once enableDirectOffsetControl() has run.
    bool hasDirectOffsetControl() const { return directOffsetControl; }
    /// Sets the offset across, world units. Throws Exception unless direct offset control
    /// is enabled.
    void setBackgroundOffsetX(float x);
    void setBackgroundOffsetY(float y);  ///< as setBackgroundOffsetX, down the world

    bool transparent = false;       ///< draw blocks with their source colour key
    bool destinationKeyed = false;  ///< draw blocks with the destination colour key

protected:
    bool directOffsetControl = false;  ///< see hasDirectOffsetControl()
    float offsetX = 0;                 ///< the offset across under direct control, world units
    float offsetY = 0;                 ///< the offset down under direct control, world units
};

/// @}

}  // namespace orvex
#pragma GCC visibility pop
