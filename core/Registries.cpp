// The five registries of live engine objects and the automatic destruction at shutdown.
#include "core/Registries.h"

#include <cstdlib>
#include <iostream>

#include "core/Game.h"
#include "graphics/Image.h"
#include "graphics/Picture.h"
#include "optical/Animation.h"
#include "optical/DirectionalImage.h"
#include "sound/Sound.h"
#include "sprite/Sprite.h"
#include "world/AbstractWorld.h"

namespace orvex {

TBag<Sprite> spriteRegistry;
TBag<Image> imageRegistry;
TBag<Picture> pictureRegistry;
TBag<Animation> animationRegistry;
TBag<DirectionalImage> directionalImageRegistry;
TBag<Sound> soundRegistry;

void destroyRemainingObjects() {
    std::ostream& log = platform::informational(std::cout);
    log << "Destructing objects that still exist" << std::endl;

    // Sprites first: they show images, animation and directional-image instances.
    log << "Removing remaining sprites" << std::endl;
    spriteRegistry.deleteAll();
    log << "Removing remaining directional images" << std::endl;
    directionalImageRegistry.deleteAll();
    log << "Removing remaining animations" << std::endl;
    animationRegistry.deleteAll();
    log << "Removing remaining images" << std::endl;
    imageRegistry.deleteAll();

    // The world may still draw from pictures, so it goes before them.
    if (activeWorld != nullptr) {
        log << "Removing the active world manager." << std::endl;
        AbstractWorld* world = activeWorld;
        activeWorld = nullptr;  // never left pointing at a deleted world
        delete world;
    }

    log << "Removing remaining pictures" << std::endl;
    pictureRegistry.deleteAll();
    // Sounds last, quietly: nothing drawn depends on them, and the shutdown's lines stay
    // those of a game without sound.
    soundRegistry.deleteAll();
    log << "Automatic object destruction complete." << std::endl;

    std::free(collisionTestArea1);
    std::free(collisionTestArea2);
    collisionTestArea1 = nullptr;
    collisionTestArea2 = nullptr;
    collisionTestAreaSize = 0;
    platform::informational(std::cerr) << "Sprite collision fields removed." << std::endl;
}

}  // namespace orvex
