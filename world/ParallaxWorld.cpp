#include "world/ParallaxWorld.h"

#include "core/Exception.h"
#include "core/Game.h"
#include "world/Proportion.h"

namespace orvex {

ParallaxWorld::ParallaxWorld(ParallaxSupportingWorld* primary, const void* orderKey)
    : primaryLayer(primary) {
    if (primaryLayer == nullptr) throw Exception("Primary layer in parallax world not set");
    AbstractWorld::setSize(primary->getWidth(), primary->getHeight());
    // The list is still empty, so this only sets the world's own flags.
    ParallaxWorld::setWrap(primary->isWrapX(), primary->isWrapY());
    addLayer(primary, orderKey);
}

ParallaxWorld::~ParallaxWorld() {
    Node* node = first();
    while (node != getRoot()) {
        Node* following = node->next;
        delete node->item;
        node = following;
    }
    clear();
}

void ParallaxWorld::addLayer(ParallaxSupportingWorld* layer, const void* orderKey) {
    layer->enableDirectOffsetControl();
    layer->setWrap(wrapX, wrapY);
    layer->setSize(width, height);
    add(layer, orderKey);
}

void ParallaxWorld::draw() {
    Node* node = first();
    while (node != getRoot()) {
        Node* following = node->next;
        ParallaxSupportingWorld* layer = node->item;

        // Every layer has the world's size, so viewX / width is the view's place across
        // the world. A wrapping axis (and the primary layer) scrolls over the whole picture
        // less one pixel; any other layer over its picture less one screen.
        const bool full = layer == primaryLayer;
        const std::int32_t spanX = (full || wrapX)
                                       ? std::int32_t(layer->getPixelWidth() - 1)
                                       : std::int32_t(layer->getPixelWidth()) - screenWidth;
        const double offsetX = scaledBy(screenToWorldX(spanX, true), viewX, layer->getWidth());

        const std::int32_t spanY = (full || wrapY)
                                       ? std::int32_t(layer->getPixelHeight() - 1)
                                       : std::int32_t(layer->getPixelHeight()) - screenHeight;
        const double offsetY = scaledBy(screenToWorldY(spanY, true), viewY, layer->getHeight());

        layer->setBackgroundOffsetX(float(offsetX));
        layer->setBackgroundOffsetY(float(offsetY));
        layer->draw();
        node = following;
    }
}

void ParallaxWorld::setWrap(bool newWrapX, bool newWrapY) {
    for (Node* node = first(); node != getRoot(); node = node->next)
        node->item->setWrap(newWrapX, newWrapY);
    AbstractWorld::setWrap(newWrapX, newWrapY);
}

std::uint32_t ParallaxWorld::getPixelWidth() {
    if (primaryLayer == nullptr) throw Exception("Primary layer in parallax world not set");
    return primaryLayer->getPixelWidth();
}

std::uint32_t ParallaxWorld::getPixelHeight() {
    if (primaryLayer == nullptr) throw Exception("Primary layer in parallax world not set");
    return primaryLayer->getPixelHeight();
}

}  // namespace orvex
