// World coordinates, their conversion to screen pixels, and the base class of worlds.
//
// The screen always spans 800 x 600 world units whatever the display mode; positions are
// floats with the origin at the world's top-left and y growing downward.
#pragma once

#include <cstdint>

namespace orvex {

class Picture;
class Sprite;

class AbstractWorld {
public:
    AbstractWorld() = default;
    AbstractWorld(const AbstractWorld&) = delete;
    AbstractWorld& operator=(const AbstractWorld&) = delete;

    virtual float getBackgroundOffsetX();
    virtual float getBackgroundOffsetY();
    virtual void draw() = 0;
    virtual void frame();
    virtual void followSprite(Sprite* sprite);
    virtual void centreOn(float x, float y);
    virtual void scrollBy(float dx, float dy);
    virtual void setViewPosition(float x, float y);
    virtual void setSize(float width, float height);
    virtual void setWrap(bool wrapX, bool wrapY);
    virtual std::uint32_t getPixelWidth();
    virtual std::uint32_t getPixelHeight();
    virtual ~AbstractWorld();

    float getViewX() const { return viewX; }
    float getViewY() const { return viewY; }
    float getWidth() const { return width; }
    float getHeight() const { return height; }
    bool isWrapX() const { return wrapX; }
    bool isWrapY() const { return wrapY; }
    Sprite* getFollowedSprite() const { return followedSprite; }

    float viewXCentredOn(float x);
    float viewYCentredOn(float y);

protected:
    Picture* picture = nullptr;
    bool ownsPicture = false;
    bool wrapX = false;
    bool wrapY = false;
    float viewX = 0;
    float viewY = 0;
    float width = 800;
    float height = 600;
    Sprite* followedSprite = nullptr;
};

// The one world the engine draws and in which the sprites move. The game assigns it; the
// engine deletes it at shutdown.
extern AbstractWorld* activeWorld;

// relative = true: a length (no view origin). relative = false: a position in the active
// world (the view origin applies). With no active world, positions convert as lengths.
float screenToWorldX(std::int32_t pixels, bool relative);
float screenToWorldY(std::int32_t pixels, bool relative);
std::int32_t worldToScreenX(float x, bool relative);
std::int32_t worldToScreenY(float y, bool relative);

}  // namespace orvex
