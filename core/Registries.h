// The five registries of live engine objects and the automatic destruction at shutdown.
#pragma once

#include "core/Bag.h"

namespace orvex {

class Sprite;
class Image;
class Picture;
class Animation;
class DirectionalImage;
class Sound;

extern TBag<Sprite> spriteRegistry;
extern TBag<Image> imageRegistry;
extern TBag<Picture> pictureRegistry;
extern TBag<Animation> animationRegistry;
extern TBag<DirectionalImage> directionalImageRegistry;
extern TBag<Sound> soundRegistry;

// Deletes every remaining sprite, directional image, animation, image, the active world,
// every picture and every sound, in that order, then frees the collision scratch areas.
void destroyRemainingObjects();

}  // namespace orvex
