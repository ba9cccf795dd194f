#include "optical/Animation.h"

#include "core/BeforeMain.h"
#include "core/Exception.h"
#include "core/Registries.h"

namespace orvex {

Animation::Animation() {
    refuseBeforeMain("an Animation");
    animationRegistry.add(this);
}

Animation::~Animation() noexcept(false) {
    animationRegistry.remove(this);
    // The frames belong to imageRegistry; only the bag's nodes go (TBag's destructor).
}

IOptical* Animation::createInstance() { return new AnimInstance(this); }

AnimInstance::AnimInstance(Animation* played) : animation(played), delay(played->frameDelay) {
    rewind();
}

void AnimInstance::rewind() {
    countdown = delay;
    currentFrame = animation->first();  // the root itself when there are no frames
}

Image* AnimInstance::getImage() {
    if (currentFrame == animation->getRoot()) {
        throw Exception("Animation only contains root (dummy) entry (no frames found)");
    }
    return currentFrame->item;
}

void AnimInstance::advance() {
    --countdown;
    if (countdown != 0) return;
    countdown = delay;
    currentFrame = currentFrame->next;
    if (currentFrame == animation->getRoot()) currentFrame = currentFrame->next;
}

void AnimInstance::skipTo(std::uint32_t n) {
    TBagNode<Image>* root = animation->getRoot();
    // Whole laps change nothing, so only the remainder is walked; with no frames every
    // step ends on the root again.
    auto frames = std::uint32_t(animation->getCount());
    if (frames == 0)
        n = 0;
    else if (n > 0)
        n = (n - 1) % frames + 1;
    currentFrame = root;
    for (std::uint32_t i = 0; i < n; ++i) {
        currentFrame = currentFrame->next;
        if (currentFrame == root) currentFrame = currentFrame->next;
    }
}

}  // namespace orvex
