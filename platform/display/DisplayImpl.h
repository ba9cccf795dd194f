/// @file
/// Internal to platform/display: what the display keeps for its surfaces to set.
#pragma once

#include "platform/display/Colour.h"

namespace orvex::platform {

// The palette attached to the primary surface becomes the one screenPalette() gives
// (nullptr: the colour cube again). Not owned.
void setScreenPalette(const Palette* palette);

}  // namespace orvex::platform
