// The running demo on the headless driver (no capture): its start-up work, and the whole
// work of one frame (world, game frame, sprites with their collisions, flip), each frame
// set beside one memcpy of the 800 x 600 x 16 screen timed in the same iteration.
//
// A session is 400 frames with the player busy: thrust, then turn and fire, then thrust
// and fire, then coast, so the ship flies through asteroids, shots and sparks collide and
// explosions play. The start-up time is AsteroidAnim::init without its 2000 ms pause
// (the headless clock is virtual, so the pause costs nothing here).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

#include "core/Display.h"
#include "support/DemoSession.h"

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

// The keys a busy player holds in frame n of a session.
std::vector<std::uint8_t> heldIn(int n) {
    using namespace orvex::keys;
    const int phase = (n / 100) % 4;
    std::vector<std::uint8_t> held;
    if (phase == 0 || phase == 2) held.push_back(Up);
    if (phase == 1) held.push_back(Right);
    if (phase == 1 || phase == 2) held.push_back(Space);
    return held;
}

// A session set up as the program sets the demo up, on the headless driver; a benchmark
// without the demo's folder says so instead of timing nothing.
std::unique_ptr<orvex::testing::DemoSession> startSession(benchmark::State& state) {
    try {
        return std::make_unique<orvex::testing::DemoSession>(false);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
}

void DemoFrame(benchmark::State& state) {
    std::vector<std::uint8_t> a(800 * 600 * 2, 1), b(a.size());
    std::vector<double> frames, copies;
    for (auto _ : state) {
        const auto session = startSession(state);
        if (!session) return;
        session->init();
        for (int n = 0; n < 400; ++n) {
            const std::vector<std::uint8_t> held = heldIn(n);
            std::memcpy(b.data(), a.data(), a.size());  // warm, then timed
            auto start = Clock::now();
            std::memcpy(b.data(), a.data(), a.size());
            benchmark::ClobberMemory();
            copies.push_back(since(start));
            start = Clock::now();
            session->runFrame(held);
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
        const auto session = startSession(state);
        if (!session) return;
        const auto start = Clock::now();
        session->init();
        const double microseconds = since(start);
        inits.push_back(microseconds);
        state.SetIterationTime(microseconds / 1e6);
    }
    state.counters["init_ms"] = percentile(inits, 0.5) / 1000;  // goal < 100
    state.counters["init_max_ms"] = percentile(inits, 1.0) / 1000;
}

}  // namespace

BENCHMARK(DemoFrame)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(DemoStartup)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
