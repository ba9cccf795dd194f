// What rendering a module may cost: at most the time the music it makes lasts, in the
// rendering thread's own processor time. A module that costs more (a fuzzed file ticking
// at a thousand beats a minute over dozens of channels costs twenty times) can never keep
// up: the sound would stall and, where it is rendered on the game's thread, the game with
// it. Normal modules cost a few hundredths of that, so no ordinary run comes near it.
#pragma once

namespace npmod32 {

class RenderBudget {
public:
    // Counted a window of music at a time; a window that has cost more than it may is
    // over at once, before its music is all made.
    static constexpr double kWindowSeconds = 0.25;
    static constexpr double kCostPerSecond = 1.0;

    // Adds one render: the processor seconds it took and the seconds of music it made.
    // False once the music costs more than it may; it stays so until reset.
    bool spend(double costSeconds, double musicSeconds);
    void reset();
    bool over() const { return over_; }
    // Of the window that went over: the processor seconds spent, and the music they made.
    double cost() const { return cost_; }
    double music() const { return music_; }

private:
    double cost_ = 0.0, music_ = 0.0;
    bool over_ = false;
};

// The calling thread's processor time, in seconds.
double threadSeconds();

}  // namespace npmod32
