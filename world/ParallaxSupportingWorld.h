// The kind of world whose scroll position can be set from outside, so that it can serve as
// a layer of a parallax world.
#pragma once

#include "world/AbstractWorld.h"

namespace orvex {

class ParallaxSupportingWorld : public AbstractWorld {
public:
    ParallaxSupportingWorld() = default;
    ~ParallaxSupportingWorld() override = default;

    // offsetX / offsetY under direct offset control, else derived from the view.
    float getBackgroundOffsetX() override;
    float getBackgroundOffsetY() override;

    // Freezes the offsets the current view gives and from then on takes them only from
    // the two setters. There is no way back; calling it again changes nothing.
    void enableDirectOffsetControl();
    bool hasDirectOffsetControl() const { return directOffsetControl; }
    // Throw unless direct offset control is enabled.
    void setBackgroundOffsetX(float x);
    void setBackgroundOffsetY(float y);

    bool transparent = false;       // draw blocks with their source colour key
    bool destinationKeyed = false;  // draw blocks with the destination colour key

protected:
    bool directOffsetControl = false;
    float offsetX = 0;
    float offsetY = 0;
};

}  // namespace orvex
