/*
 * Gives one Picture per source path: the first request creates it and applies the colour key,
 * later ones get the same pointer from the map.
 */
#include "world/tiled/ImagePictures.h"

#include "graphics/Picture.h"

namespace orvex::tiled {

Picture* ImagePictures::picture(const tiled::Image& image) {
    auto found = loaded.find(image.source);
    if (found != loaded.end()) return found->second;
    auto* made = new Picture(image.source.c_str());
    if (image.keyed) {
        const Colour& c = image.transparentColour;
        made->setTransparentColour(c.red, c.green, c.blue);
    }
    loaded.emplace(image.source, made);
    return made;
}

}  // namespace orvex::tiled
