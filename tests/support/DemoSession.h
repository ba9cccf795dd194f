// One AsteroidAnim set up as its program sets it up, from the generated assets on the
// headless driver, and its frames run as the main loop runs them, without the clock.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "demo/AsteroidAnim.h"
#include "support/HeadlessGame.h"

namespace orvex::testing {

class DemoSession {
public:
    // Works in the demo's folder (throws std::runtime_error when it cannot enter it) and
    // starts the demo's random numbers afresh. runInit false: the caller calls init().
    explicit DemoSession(bool runInit = true);
    ~DemoSession();
    DemoSession(const DemoSession&) = delete;
    DemoSession& operator=(const DemoSession&) = delete;

    // The demo's init, its output captured (see output()).
    void init();
    // One frame with these keys held: snapshot, world, the game's frame, sprites, flip.
    void runFrame(std::initializer_list<std::uint8_t> held = {});
    void runFrame(const std::vector<std::uint8_t>& held);
    // The snapshot alone: these keys held, every other key up (for a caller that runs and
    // times the frame's steps itself).
    static void holdKeys(const std::vector<std::uint8_t>& held);

    asteroids::AsteroidAnim& game() { return *game_; }
    // What the demo wrote since the session began.
    CapturedOutput& output() { return *output_; }

private:
    std::unique_ptr<CapturedOutput> output_;
    std::unique_ptr<asteroids::AsteroidAnim> game_;
};

}  // namespace orvex::testing
