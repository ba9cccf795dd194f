/// @file
/// Animations: a shared sequence of frames (the template) and the per-sprite instance that
/// plays it. Frames advance by counting advance() calls, never by clock time.
#pragma once
#pragma GCC visibility push(default)

#include <cstdint>

#include "core/Bag.h"
#include "optical/Optical.h"

namespace orvex {

/// @addtogroup images
/// @{

class Image;

/// The frames are the items of the animation's own bag; plain add() puts a frame in front,
/// add() with an order key at the back. In animationRegistry for its whole life.
class Animation : public TInstantiable<IOptical>, public TBag<Image> {
public:
    Animation();
    /// Throws if the animation is not in animationRegistry.
    virtual ~Animation() noexcept(false);
    Animation(const Animation&) = delete;
    Animation& operator=(const Animation&) = delete;

    /// A new AnimInstance on the first frame; the caller owns it and deletes it (a sprite
    /// made from the animation does so for its own).
    IOptical* createInstance() override;

    /// Advances each frame stays; copied into every instance when it is made.
    std::uint32_t frameDelay = 1;
};

/// One running copy of an Animation: its current frame and countdown. Made by
/// Animation::createInstance for each sprite; the sprite owns it.
class AnimInstance : public IOptical {
public:
    /// Stands on the animation's first frame, with its frame delay. Not owning it.
    explicit AnimInstance(Animation* animation);
    AnimInstance(const AnimInstance&) = delete;
    AnimInstance& operator=(const AnimInstance&) = delete;

    /// The current frame; throws when the instance stands on the bag's root (no frames,
    /// or after skipTo(0)).
    Image* getImage() override;
    void advance() override;

    /// Back to the first frame with the countdown reloaded from delay.
    void rewind();
    /// Makes the n-th frame current, counting from 1 and wrapping round; 0 leaves the
    /// instance on the root. The countdown is not changed.
    void skipTo(std::uint32_t n);

    /// The animation it runs (not owned).
    Animation* getAnimation() const { return animation; }

    /// Advances left before the next frame.
    std::uint32_t countdown = 0;
    /// The node of the current frame in the animation's bag.
    TBagNode<Image>* currentFrame = nullptr;

private:
    Animation* animation;

public:
    /// This instance's frame delay; a new value takes effect when the countdown next ends.
    std::uint32_t delay;
};

/// @}

}  // namespace orvex
#pragma GCC visibility pop
