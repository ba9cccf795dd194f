/// @file
/// The five registries of live engine objects and the automatic destruction at shutdown.
#pragma once
#pragma GCC visibility push(default)

#include "core/Bag.h"

namespace orvex {

/// @addtogroup objects
/// @{

class Sprite;
class Image;
class Picture;
class Animation;
class DirectionalImage;
class Sound;

/// Every live sprite; updated and drawn in this order each frame. Not owning.
extern TBag<Sprite> spriteRegistry;
/// Every live image (text images too). Not owning.
extern TBag<Image> imageRegistry;
/// Every live picture. Not owning.
extern TBag<Picture> pictureRegistry;
/// Every live animation. Not owning.
extern TBag<Animation> animationRegistry;
/// Every live directional image. Not owning.
extern TBag<DirectionalImage> directionalImageRegistry;
/// Every live sound effect. Not owning.
extern TBag<Sound> soundRegistry;

/// Deletes every remaining sprite, directional image, animation, image, the active world,
/// every picture and every sound, in that order, then frees the collision scratch areas.
void destroyRemainingObjects();

/// @}

}  // namespace orvex
#pragma GCC visibility pop
