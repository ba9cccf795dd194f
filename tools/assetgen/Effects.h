// The demo's sound effects, synthesised: a laser shot, a burst of the flamethrower, an
// explosion, an asteroid breaking and a weapon switch. Fixed seeds: the same samples on
// every run.
#pragma once

#include "WavWriter.h"

namespace orvex::assetgen {

struct Effects {
    Pcm laser, flame, explosion, breaking, weaponSwitch;
};

Effects makeEffects();

}  // namespace orvex::assetgen
