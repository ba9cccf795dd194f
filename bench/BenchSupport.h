// What the benchmarks share: the headless display they draw on, the demo's folder for its
// generated pictures, warm timings, the statistics of repeated timings, and the memcpy
// yardstick that frame costs are stated against.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "support/HeadlessGame.h"

namespace orvex::bench {

using Clock = std::chrono::steady_clock;

// A headless game with its display at this mode; the engine's messages (picture loading
// lines among them) are swallowed while it lives.
class QuietDisplay {
public:
    explicit QuietDisplay(int bits = 16, int width = 800, int height = 600)
        : game_(width, height, bits) {}

private:
    testing::HeadlessGame game_;
    testing::CapturedOutput quiet_;
};

// Works in the demo's folder, where its generated pictures are; without it the benchmark
// is marked skipped (rather than timing nothing) and false comes back.
inline bool enterDemoFolder(benchmark::State& state) {
    if (chdir(ORVEX_DEMO_DIR) == 0) return true;
    state.SkipWithError("no demo folder");
    return false;
}

inline double microsecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::micro>(to - from).count();
}

inline double microsecondsSince(Clock::time_point start) {
    return microsecondsBetween(start, Clock::now());
}

// Runs body twice and times the second run: it finds its data where a frame loop would.
template <class Body>
double warmMicroseconds(Body body) {
    body();
    const auto start = Clock::now();
    body();
    return microsecondsSince(start);
}

// The upper median (element n / 2); 0 for no values.
inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The value at rank floor(p (n - 1)); 0 for no values.
inline double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    const auto k = std::size_t(p * double(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(k), v.end());
    return v[k];
}

inline double minimum(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

// One memcpy of a given number of bytes between two buffers of its own: the yardstick of
// a screen copy (800 x 600 at some depth) or of the bytes a frame writes.
class CopyYardstick {
public:
    explicit CopyYardstick(std::size_t bytes) : from_(bytes, 1), to_(bytes) {}
    static CopyYardstick screen(int bits, int width = 800, int height = 600) {
        return CopyYardstick(std::size_t(width) * std::size_t(height) * std::size_t(bits / 8));
    }
    // One copy, warm.
    double microseconds() {
        return warmMicroseconds([this] {
            std::memcpy(to_.data(), from_.data(), from_.size());
            benchmark::ClobberMemory();
        });
    }

private:
    std::vector<std::uint8_t> from_, to_;
};

}  // namespace orvex::bench
