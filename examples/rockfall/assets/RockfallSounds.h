// Rockfall's sound effects, synthesised with fixed seeds: the same samples on every run.
#pragma once

#include "WavWriter.h"

namespace rockfall {

struct Sounds {
    orvex::assetgen::Pcm step;   // the ship moves a lane: a short blip
    orvex::assetgen::Pcm pass;   // a row goes by: a soft two-note chime
    orvex::assetgen::Pcm hit;    // a rock hits the ship: a thump and a burst of noise
    orvex::assetgen::Pcm level;  // the next level: four notes rising
    orvex::assetgen::Pcm over;   // the last life lost: three notes falling
};

Sounds makeSounds();

}  // namespace rockfall
