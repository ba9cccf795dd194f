// The tune's instruments, synthesised. Pitched samples hold one cycle of their root
// per 32 samples (the bass per 64), so all of them are in tune with each other; drums
// are made for playing at C-3.
#pragma once

#include "ModWriter.h"

namespace orvex::assetgen {

ModSample makeBass();           // plucked, filtered saw with a sustain loop
ModSample makeLead();           // bright, slightly chorused square/saw blend
ModSample makePad(bool minor);  // a whole triad in one sample, slow attack
ModSample makeBell();           // glassy pluck for arpeggios, no loop
ModSample makeKick();
ModSample makeSnare();
ModSample makeHat();

}  // namespace orvex::assetgen
