// A Sprite is a movable object of the active world: a position in world units and an
// optical object that says which image to show. Every sprite is in spriteRegistry for its
// whole life; the engine runs and draws each active sprite once per frame.
#pragma once

#include <cstdint>

#include "core/Bag.h"
#include "optical/Optical.h"

namespace orvex {

class Image;
class OrvexGame;

class Sprite {
public:
    // Shows an existing optical object, not owned (an Image, a TextImage...).
    Sprite(IOptical* optical, float x, float y, std::uint32_t order);
    // Shows a new instance made by source->createInstance(), owned.
    Sprite(TInstantiable<IOptical>* source, float x, float y, std::uint32_t order);
    // Leaving the registry throws when the sprite is not in it, hence noexcept(false).
    virtual ~Sprite() noexcept(false);
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // Called by the engine once per frame while active: update(currentGame).
    virtual void frame();
    // One frame of the sprite: the base version draws it (with its wrap copies) and
    // advances its optical object. Derived classes move first, then call this.
    virtual void update(OrvexGame* game);

    float getX() const { return x; }
    float getY() const { return y; }
    std::uint32_t getWidth() const { return width; }
    std::uint32_t getHeight() const { return height; }
    IOptical* getOptical() const { return optical; }
    Image* getImage() const;
    std::uint32_t getOrder() const { return order; }

    void setPosition(float newX, float newY);
    void setX(float newX);  // clamp, then the world's wrap
    void setY(float newY);
    float getCentreX() const;
    float getCentreY() const;

    // Pixel-exact collision: bounding rectangles first, then the pixel masks, also one
    // world size to either side on a wrapping world (only this sprite is shifted).
    bool collidesWith(Sprite* other);
    bool collidesWithImage(Image* image, float imageX, float imageY);
    // Placement bits: 1 up, 2 right, 4 down, 8 left; 16 = unshifted.
    bool boundsOverlap(Image* image, float imageX, float imageY, std::uint32_t placement);
    bool pixelsOverlap(Image* image, float imageX, float imageY, std::uint32_t placement);

    // Set directly by games.
    bool clampX = false;
    bool clampY = false;
    float minX = 0, maxX = 0;
    float minY = 0, maxY = 0;
    bool visible = true;
    bool active = true;
    std::int32_t alpha = 0;

protected:
    float x = 0;
    float y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool ownsOptical = false;
    IOptical* optical = nullptr;
    std::uint32_t order = 0;

private:
    void construct(float startX, float startY);
};

}  // namespace orvex
