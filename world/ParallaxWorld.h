/// @file
/// A world drawn as a stack of layers that share its size, wrap flags and view; each layer
/// scrolls across its own picture in proportion to the view, so smaller pictures move
/// slower and seem further away.
#pragma once
#pragma GCC visibility push(default)

#include <cstdint>

#include "core/Bag.h"
#include "world/AbstractWorld.h"
#include "world/MapWorld.h"
#include "world/ParallaxSupportingWorld.h"

namespace orvex {

/// @addtogroup worlds
/// @{

/// The list order is the drawing order: the front layer is drawn first, furthest back.
/// Owns every layer, the primary one included.
class ParallaxWorld : public AbstractWorld, public TBag<ParallaxSupportingWorld> {
public:
    /// Takes the primary layer's size and wrap flags, then adds it. Its block size and
    /// wrap flags must therefore be set first.
    ParallaxWorld(ParallaxSupportingWorld* primary, const void* orderKey);
    ~ParallaxWorld() override;

    /// Puts the layer under direct offset control with this world's wrap flags and size.
    /// No order key: to the front (behind every layer present); any key: to the back.
    void addLayer(ParallaxSupportingWorld* layer, const void* orderKey);

    /// Sets each layer's offsets from the view, then draws the layers front to back.
    void draw() override;
    /// On every layer as well as on this world.
    void setWrap(bool wrapX, bool wrapY) override;
    /// The primary layer's; throw "Primary layer in parallax world not set" without one.
    std::uint32_t getPixelWidth() override;
    std::uint32_t getPixelHeight() override;  ///< as getPixelWidth

    /// The primary layer, which this world owns like every layer.
    ParallaxSupportingWorld* getPrimaryLayer() const { return primaryLayer; }

private:
    ParallaxSupportingWorld* primaryLayer;
};

/// @}

}  // namespace orvex
#pragma GCC visibility pop
