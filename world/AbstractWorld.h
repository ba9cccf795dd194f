/// @file
/// World coordinates, their conversion to screen pixels, and the base class of worlds.
///
/// The screen always spans 800 x 600 world units whatever the display mode; positions are
/// floats with the origin at the world's top-left and y growing downward.
#pragma once
#pragma GCC visibility push(default)

#include <cstdint>
#include <limits>

#include "core/Game.h"

namespace orvex {

/// @addtogroup worlds
/// @{

class Picture;
class Sprite;

/// The base of every world: its size in world units, the view (the world position of
/// the screen's top-left), wrap-around per axis, and a sprite the view may follow.
/// The engine draws the active world at the start of each frame and deletes it at the end.
class AbstractWorld {
public:
    AbstractWorld() = default;
    AbstractWorld(const AbstractWorld&) = delete;
    AbstractWorld& operator=(const AbstractWorld&) = delete;

    /// Where drawing starts across the world's picture, in world units (the view scaled
    /// from the world to the picture).
    virtual float getBackgroundOffsetX();
    /// The same down the world's picture.
    virtual float getBackgroundOffsetY();
    /// Draws the view into the back buffer.
    virtual void draw() = 0;
    /// One frame: centres the view on the followed sprite, if any, then draws.
    virtual void frame();
    /// Keeps the view centred on sprite each frame (nullptr: stop following). Not owned.
    virtual void followSprite(Sprite* sprite);
    /// Stops following and centres the view on the world position (x, y).
    virtual void centreOn(float x, float y);
    /// Moves the view by (dx, dy) world units, as setViewPosition does.
    virtual void scrollBy(float dx, float dy);
    /// Puts the view's top-left at (x, y): wrapped into the world on a wrapping axis,
    /// otherwise kept between 0 and one screen short of the far edge.
    virtual void setViewPosition(float x, float y);
    /// The world's size in world units (800 x 600 unless set).
    virtual void setSize(float width, float height);
    /// Whether the world wraps around across and down.
    virtual void setWrap(bool wrapX, bool wrapY);
    /// The width of what is drawn, in pixels (of the world's picture; 0 without one).
    virtual std::uint32_t getPixelWidth();
    /// The height of what is drawn, in pixels.
    virtual std::uint32_t getPixelHeight();
    /// Deletes its picture when it owns it.
    virtual ~AbstractWorld();

    /// The view's left edge in world units.
    float getViewX() const { return viewX; }
    /// The view's top edge in world units.
    float getViewY() const { return viewY; }
    /// The world's width in world units.
    float getWidth() const { return width; }
    /// The world's height in world units.
    float getHeight() const { return height; }
    /// True when it wraps around across.
    bool isWrapX() const { return wrapX; }
    /// True when it wraps around down.
    bool isWrapY() const { return wrapY; }
    /// The sprite the view follows, or null.
    Sprite* getFollowedSprite() const { return followedSprite; }

    /// The view's left edge that puts world x in the screen's middle.
    float viewXCentredOn(float x);
    /// The view's top edge that puts world y in the screen's middle.
    float viewYCentredOn(float y);

protected:
    Picture* picture = nullptr;        ///< a picture drawn as the world, if any
    bool ownsPicture = false;          ///< true: deleted with the world
    bool wrapX = false;                ///< wraps across
    bool wrapY = false;                ///< wraps down
    float viewX = 0;                   ///< the view's left edge, world units
    float viewY = 0;                   ///< the view's top edge, world units
    float width = 800;                 ///< world units
    float height = 600;                ///< world units
    Sprite* followedSprite = nullptr;  ///< the sprite the view follows (not owned)
};

/// The one world the engine draws and in which the sprites move. The game assigns it; the
/// engine deletes it at shutdown.
extern AbstractWorld* activeWorld;

/// Screen pixels across to world units. relative = true: a length (no view origin).
/// relative = false: a position in the active
/// world (the view origin applies). With no active world, positions convert as lengths.
float screenToWorldX(std::int32_t pixels, bool relative);
/// Screen pixels down to world units, as screenToWorldX.
float screenToWorldY(std::int32_t pixels, bool relative);

/// The arithmetic of the conversions to pixels, inline: every sprite, tile and collision
/// test converts several positions, and the calls cost more than the arithmetic.
namespace worldunits {
constexpr double kAcross = 800.0;  ///< world units across one screen
constexpr double kDown = 600.0;    ///< world units down one screen

/// Truncation toward zero that saturates instead of overflowing on values no screen has.
inline std::int32_t truncateToPixels(double value) {
    if (!(value == value)) return 0;
    if (value >= double(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (value <= double(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(value);
}

/// units * screenPixels / unitsOnScreen, truncated: multiplied before divided (see
/// unitsForPixels in AbstractWorld.cpp).
inline std::int32_t pixelsForUnits(float units, double unitsOnScreen, std::int32_t screenPixels) {
    return truncateToPixels(double(units) * double(screenPixels) / unitsOnScreen);
}
}  // namespace worldunits

/// World units across to screen pixels, as a length or a position in the view.
inline std::int32_t worldToScreenX(float x, bool relative) {
    if (!relative && activeWorld != nullptr)  // as addedTo in AbstractWorld.cpp
        x = float(double(x) + double(-activeWorld->getViewX()));
    return worldunits::pixelsForUnits(x, worldunits::kAcross, screenWidth);
}

/// World units down to screen pixels, as worldToScreenX.
inline std::int32_t worldToScreenY(float y, bool relative) {
    if (!relative && activeWorld != nullptr)
        y = float(double(y) + double(-activeWorld->getViewY()));
    return worldunits::pixelsForUnits(y, worldunits::kDown, screenHeight);
}

/// @}

}  // namespace orvex
#pragma GCC visibility pop
