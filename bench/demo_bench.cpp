// The running demo on the headless driver (no capture): its start-up work, and the whole
// work of one frame (world, game frame, sprites with their collisions, flip), each frame
// set beside one memcpy of the 800 x 600 x 16 screen timed in the same iteration.
//
// A session is 400 frames with the player busy: thrust, then turn and fire, then thrust
// and fire, then coast, so the ship flies through asteroids, shots and sparks collide and
// explosions play. The start-up time is AsteroidAnim::init without its 2000 ms pause
// (the headless clock is virtual, so the pause costs nothing here).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "../tests/support/HeadlessGame.h"
#include "demo/AsteroidAnim.h"
#include "demo/Random.h"
#include "platform/testing/TestHooks.h"

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    const auto k = std::size_t(p * double(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(k), v.end());
    return v[k];
}

// One AsteroidAnim set up as the program sets it up, on the headless driver.
class DemoSession {
public:
    DemoSession() {
        orvex::testing::useHeadlessDriver();
        ok = chdir(ORVEX_DEMO_DIR) == 0;
        orvex::platform::setLibraryDirectoryForTesting(ORVEX_DEMO_DIR);
        asteroids::resetRandom();
        asteroids::PlayerShip::weaponSwitchLatch = false;
        quiet.reset(new orvex::testing::CapturedOutput);
        game.reset(new asteroids::AsteroidAnim);
        const auto start = Clock::now();
        game->init();
        initMicroseconds = since(start);
    }
    ~DemoSession() {
        game->requestExit();
        orvex::destroyRemainingObjects();
        orvex::activeWorld = nullptr;
        game.reset();
        quiet.reset();
        orvex::platform::setLibraryDirectoryForTesting(nullptr);
    }
    void frame(int n) {
        using namespace orvex::keys;
        std::memset(orvex::keyboardState, 0, sizeof orvex::keyboardState);
        const int phase = (n / 100) % 4;
        if (phase == 0 || phase == 2) orvex::keyboardState[Up] = 0x80;
        if (phase == 1) orvex::keyboardState[Right] = 0x80;
        if (phase == 1 || phase == 2) orvex::keyboardState[Space] = 0x80;
        orvex::beginFrame();
        game->frame();
        orvex::endFrame();
    }
    bool ok = false;
    double initMicroseconds = 0;

private:
    std::unique_ptr<orvex::testing::CapturedOutput> quiet;
    std::unique_ptr<asteroids::AsteroidAnim> game;
};

void DemoFrame(benchmark::State& state) {
    std::vector<std::uint8_t> a(800 * 600 * 2, 1), b(a.size());
    std::vector<double> frames, copies;
    for (auto _ : state) {
        DemoSession session;
        if (!session.ok) {
            state.SkipWithError("no demo folder");
            return;
        }
        for (int n = 0; n < 400; ++n) {
            std::memcpy(b.data(), a.data(), a.size());  // warm, then timed
            auto start = Clock::now();
            std::memcpy(b.data(), a.data(), a.size());
            benchmark::ClobberMemory();
            copies.push_back(since(start));
            start = Clock::now();
            session.frame(n);
            frames.push_back(since(start));
        }
    }
    const double copy = percentile(copies, 0.5);
    state.counters["memcpy_us"] = copy;
    state.counters["frame_us"] = percentile(frames, 0.5);
    state.counters["frame_p90_us"] = percentile(frames, 0.9);
    state.counters["frame/memcpy"] = percentile(frames, 0.5) / copy;  // goal <= 6
    state.counters["frame_p90/memcpy"] = percentile(frames, 0.9) / copy;
}

void DemoStartup(benchmark::State& state) {
    std::vector<double> inits;
    for (auto _ : state) {
        DemoSession session;
        inits.push_back(session.initMicroseconds);
        state.SetIterationTime(session.initMicroseconds / 1e6);
    }
    state.counters["init_ms"] = percentile(inits, 0.5) / 1000;  // goal < 100
    state.counters["init_max_ms"] = percentile(inits, 1.0) / 1000;
}

}  // namespace

BENCHMARK(DemoFrame)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(DemoStartup)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
