// Sprites: construction and registry placement, position with clamps and world wrap,
// the per-frame draw with wrap copies, and destruction.
#include "sprite/Sprite.h"

#include "core/BeforeMain.h"
#include "core/Game.h"
#include "core/Registries.h"
#include "core/WrapStep.h"
#include "graphics/Image.h"
#include "world/AbstractWorld.h"

namespace orvex {

namespace {

float addInDouble(float a, float b) {
    return static_cast<float>(static_cast<double>(a) + static_cast<double>(b));
}

// One axis of setX and setY: the clamps first, then the world's wrap. A world size that
// cannot be wrapped into leaves the coordinate as it is.
float placeOnAxis(float value, bool clamp, float low, float high, bool wraps, float size) {
    if (clamp) {
        if (value < low) value = low;
        if (value > high) value = high;
    }
    if (wraps) wrapByWholePeriods(value, size, PeriodEnd::Included);
    return value;
}

// Source colour key on, destination key off. Nothing to show, nothing drawn.
void drawAt(Image* image, float x, float y, std::int32_t alpha) {
    if (image != nullptr) drawImageAtWorld(image, x, y, alpha, true, false);
}

}  // namespace

Sprite::Sprite(IOptical* shown, float startX, float startY, std::uint32_t placement) {
    alpha = 0;
    active = true;
    optical = shown;
    order = placement;
    construct(startX, startY);
}

Sprite::Sprite(TInstantiable<IOptical>* source, float startX, float startY,
               std::uint32_t placement) {
    alpha = 0;
    active = true;
    optical = source->createInstance();
    ownsOptical = true;
    order = placement;
    try {
        construct(startX, startY);
    } catch (...) {
        // Not registered yet (only taking the size can throw): the instance is ours.
        delete optical;
        throw;
    }
}

// The steps both constructors share, from taking the size on.
void Sprite::construct(float startX, float startY) {
    refuseBeforeMain("a Sprite");
    Image* image = optical != nullptr ? optical->getImage() : nullptr;
    if (image != nullptr) {
        width = static_cast<std::uint32_t>(image->rect->right - image->rect->left);
        height = static_cast<std::uint32_t>(image->rect->bottom - image->rect->top);
    }
    visible = true;
    clampX = false;
    clampY = false;
    if (order > 0) {
        spriteRegistry.add(this, &order);
    } else {
        spriteRegistry.add(this);
    }
    setPosition(startX, startY);
}

Sprite::~Sprite() noexcept(false) {
    if (ownsOptical && optical != nullptr) {
        delete optical;
        optical = nullptr;
    }
    spriteRegistry.remove(this);
}

void Sprite::frame() { update(currentGame); }

void Sprite::update(OrvexGame* /*game*/) {
    if (visible) {
        drawAt(getImage(), x, y, alpha);
        const bool wrapsX = activeWorld != nullptr && activeWorld->isWrapX();
        const bool wrapsY = activeWorld != nullptr && activeWorld->isWrapY();
        if (wrapsX || wrapsY) {
            const float w = activeWorld->getWidth();
            const float h = activeWorld->getHeight();
            const float left = addInDouble(x, -w);
            const float right = addInDouble(x, w);
            const float up = addInDouble(y, -h);
            const float down = addInDouble(y, h);
            if (wrapsX) {
                drawAt(getImage(), left, y, alpha);
                drawAt(getImage(), right, y, alpha);
            }
            if (wrapsY) {
                drawAt(getImage(), x, up, alpha);
                drawAt(getImage(), x, down, alpha);
            }
            if (wrapsX && wrapsY) {
                drawAt(getImage(), left, up, alpha);
                drawAt(getImage(), right, down, alpha);
                drawAt(getImage(), left, down, alpha);
                drawAt(getImage(), right, up, alpha);
            }
        }
    }
    if (optical != nullptr) optical->advance();
}

Image* Sprite::getImage() const { return optical != nullptr ? optical->getImage() : nullptr; }

void Sprite::setPosition(float newX, float newY) {
    setX(newX);
    setY(newY);
}

void Sprite::setX(float newX) {
    const bool wraps = activeWorld != nullptr && activeWorld->isWrapX();
    x = placeOnAxis(newX, clampX, minX, maxX, wraps, wraps ? activeWorld->getWidth() : 0);
}

void Sprite::setY(float newY) {
    const bool wraps = activeWorld != nullptr && activeWorld->isWrapY();
    y = placeOnAxis(newY, clampY, minY, maxY, wraps, wraps ? activeWorld->getHeight() : 0);
}

float Sprite::getCentreX() const {
    return addInDouble(x, screenToWorldX(static_cast<std::int32_t>(width / 2), true));
}

float Sprite::getCentreY() const {
    return addInDouble(y, screenToWorldY(static_cast<std::int32_t>(height / 2), true));
}

}  // namespace orvex
