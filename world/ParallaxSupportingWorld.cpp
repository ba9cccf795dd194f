/*
 * Lets a world's drawing offsets come either from its own view or from outside. ParallaxWorld
 * switches a layer over once when adding it, then sets both offsets before each draw of that
 * layer, whose draw() reads them back through the getters.
 */
#include "world/ParallaxSupportingWorld.h"

#include "core/Exception.h"

namespace orvex {

float ParallaxSupportingWorld::getBackgroundOffsetX() {
    return directOffsetControl ? offsetX : AbstractWorld::getBackgroundOffsetX();
}

float ParallaxSupportingWorld::getBackgroundOffsetY() {
    return directOffsetControl ? offsetY : AbstractWorld::getBackgroundOffsetY();
}

void ParallaxSupportingWorld::enableDirectOffsetControl() {
    if (directOffsetControl) return;
    // Taken while the flag is still clear, so from the view.
    offsetX = getBackgroundOffsetX();
    offsetY = getBackgroundOffsetY();
    directOffsetControl = true;
}

// Refused without direct control because the getter would ignore the stored value. The value is
// not limited to the map here.
void ParallaxSupportingWorld::setBackgroundOffsetX(float x) {
    if (!directOffsetControl) {
        throw Exception(
            "Unable to set background offset X - direct offset control not enabled (use "
            "enableDirectOffsetControl())");
    }
    offsetX = x;
}

void ParallaxSupportingWorld::setBackgroundOffsetY(float y) {
    if (!directOffsetControl) {
        throw Exception(
            "Unable to set background offset Y - direct offset control not enabled (use "
            "enableDirectOffsetControl())");
    }
    offsetY = y;
}

}  // namespace orvex
