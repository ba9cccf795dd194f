/*
 * Picks an animation's frame from the clock alone, walking the frame durations up to the time
 * within one cycle.
 */
#include "world/tiled/TileAnimation.h"

#include <utility>

namespace orvex::tiled {

TileAnimation::TileAnimation(std::vector<TileFrame> played, const AnimationClock* gameClock)
    : frames(std::move(played)), clock(gameClock) {
    for (const TileFrame& frame : frames) cycleMs += frame.durationMs;
}

std::size_t TileAnimation::frameAt(std::uint64_t ms) const {
    if (cycleMs == 0) return 0;
    std::uint64_t into = ms % cycleMs;
    std::size_t index = 0;
    // into is below cycleMs, so the walk ends inside frames: durations 100, 0, 50 at 120 ms give
    // index 2.
    while (into >= frames[index].durationMs) {
        into -= frames[index].durationMs;
        ++index;
    }
    return index;
}

orvex::Image* TileAnimation::getImage() { return frames[frameAt(clock->elapsedMs())].image; }

}  // namespace orvex::tiled
