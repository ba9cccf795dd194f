/// @file
/// Tiled's per-tile animations on the engine's frame clock: one clock per map, so that
/// every instance of an animated tile shows the same frame, and exact whole-millisecond
/// game time, so that no time is lost over a long run.
#pragma once

#include <cstdint>
#include <vector>

#include "optical/Optical.h"

namespace orvex {
class Image;
}

namespace orvex::tiled {

/// Game time in milliseconds since the map was loaded. The frame period is a whole number
/// of milliseconds, so a sum of periods is exact and no remainder can drift.
class AnimationClock {
public:
    /// Moves the clock on by ms milliseconds of game time.
    void advance(std::uint64_t ms) { elapsed += ms; }
    /// Milliseconds run so far.
    std::uint64_t elapsedMs() const { return elapsed; }

private:
    std::uint64_t elapsed = 0;
};

/// One frame of a tile animation: what it shows and for how long.
struct TileFrame {
    orvex::Image* image = nullptr;  ///< not owned
    std::uint32_t durationMs = 0;   ///< as the tileset gives it
};

/// The image an animated tile shows now: the frame whose span of the cycle holds the
/// clock's time modulo the cycle's length. A cycle of length 0 stays on its first frame.
class TileAnimation : public IOptical {
public:
    /// frames must not be empty; the clock must outlive the animation.
    TileAnimation(std::vector<TileFrame> frames, const AnimationClock* clock);

    /// The frame of the clock's present time.
    orvex::Image* getImage() override;
    /// Nothing: the clock, not the number of calls, tells the frame.
    void advance() override {}

    /// The index of the frame shown at ms milliseconds.
    std::size_t frameAt(std::uint64_t ms) const;

private:
    std::vector<TileFrame> frames;
    std::uint64_t cycleMs = 0;
    const AnimationClock* clock;
};

}  // namespace orvex::tiled
