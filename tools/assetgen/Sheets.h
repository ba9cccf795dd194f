// One function per picture the demo loads; each draws its whole sheet.
#pragma once

#include "Raster.h"

namespace orvex::assetgen {

IndexedImage makeAsteroidSheet();  // Asteroids.bmp: 25 frames, own 256-colour table
Image makeBlockSheet();            // RainBlocks.bmp: six 64 x 64 tiles
Image makeExplosionSheet();        // BigExplosion.bmp: 44 frames of 160 x 120
Image makeSparkleSheet();          // Sparkle64.bmp: 6 frames of 64 x 64
Image makeShipSheet();             // VornShip.bmp: 30 directions of 120 x 90
Image makeTorpedoSheet();          // Torpedo.bmp: 20 frames of 32 x 24
Image makeFlamerSheet();           // Flamer.bmp: 6 frames of 32 x 32

}  // namespace orvex::assetgen
