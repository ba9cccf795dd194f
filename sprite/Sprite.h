/// @file
/// A Sprite is a movable object of the active world: a position in world units and an
/// optical object that says which image to show. Every sprite is in spriteRegistry for its
/// whole life; the engine runs and draws each active sprite once per frame.
#pragma once
#pragma GCC visibility push(default)

#include <cstdint>

#include "core/Bag.h"
#include "optical/Optical.h"

namespace orvex {

/// @addtogroup sprites
/// @{

class Image;
class OrvexGame;

/// A movable thing of the active world: an optical object (image, animation, directional
/// image) at a world position. Enters spriteRegistry when made (order 0: at the front,
/// updated first; otherwise at the back); the engine deletes what is left at the end.
class Sprite {
public:
    /// Shows an existing optical object, not owned (an Image, a TextImage...).
    Sprite(IOptical* optical, float x, float y, std::uint32_t order);
    /// Shows a new instance made by source->createInstance(), owned.
    Sprite(TInstantiable<IOptical>* source, float x, float y, std::uint32_t order);
    /// Leaving the registry throws when the sprite is not in it, hence noexcept(false).
    virtual ~Sprite() noexcept(false);
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    /// Called by the engine once per frame while active: update(currentGame).
    virtual void frame();
    /// One frame of the sprite: the base version draws it (with its wrap copies) and
    /// advances its optical object. Derived classes move first, then call this.
    virtual void update(OrvexGame* game);

    /// Left edge, in world units.
    float getX() const { return x; }
    /// Top edge, in world units.
    float getY() const { return y; }
    /// Width of its image when made, in pixels.
    std::uint32_t getWidth() const { return width; }
    /// Height of its image when made, in pixels.
    std::uint32_t getHeight() const { return height; }
    /// What it shows (owned when made from a template).
    IOptical* getOptical() const { return optical; }
    /// The image it shows now.
    Image* getImage() const;
    /// The order key it was made with.
    std::uint32_t getOrder() const { return order; }

    /// Moves it to (newX, newY) in world units, through setX and setY.
    void setPosition(float newX, float newY);
    void setX(float newX);  ///< clamp, then the world's wrap
    void setY(float newY);  ///< clamp, then the world's wrap
    /// Its centre in world units (x plus half the width).
    float getCentreX() const;
    /// Its centre in world units (y plus half the height).
    float getCentreY() const;

    /// Pixel-exact collision: bounding rectangles first, then the pixel masks, also one
    /// world size to either side on a wrapping world (only this sprite is shifted).
    bool collidesWith(Sprite* other);
    /// Pixel-exact collision with image placed at (imageX, imageY) in the world.
    bool collidesWithImage(Image* image, float imageX, float imageY);
    /// Placement bits: 1 up, 2 right, 4 down, 8 left; 16 = unshifted.
    bool boundsOverlap(Image* image, float imageX, float imageY, std::uint32_t placement);
    /// True when solid pixels of both overlap (for that placement of this sprite).
    bool pixelsOverlap(Image* image, float imageX, float imageY, std::uint32_t placement);

    /// @name Plain flags and bounds that games set directly
    /// @{
    bool clampX = false;     ///< keep x within minX..maxX
    bool clampY = false;     ///< keep y within minY..maxY
    float minX = 0;          ///< least x while clampX
    float maxX = 0;          ///< greatest x while clampX
    float minY = 0;          ///< least y while clampY
    float maxY = 0;          ///< greatest y while clampY
    bool visible = true;     ///< false: not drawn (still updated)
    bool active = true;      ///< false: neither updated nor drawn
    std::int32_t alpha = 0;  ///< must stay 0 (no blending)
    /// @}

protected:
    float x = 0;                  ///< left edge, world units
    float y = 0;                  ///< top edge, world units
    std::uint32_t width = 0;      ///< pixels
    std::uint32_t height = 0;     ///< pixels
    bool ownsOptical = false;     ///< true when optical was made for this sprite
    IOptical* optical = nullptr;  ///< what it shows
    std::uint32_t order = 0;      ///< order key given when made

private:
    void construct(float startX, float startY);
};

/// @}

}  // namespace orvex
#pragma GCC visibility pop
