// How late the main loop starts its frames, and how much processor time it takes while
// it waits for them: a game whose frames do nothing, run by the engine's own main loop
// on the driver in force (the SDL one under an X server for the real figure), for 2000
// frames of 16 ms. Prints the distribution of lateness and the process-time share.
//
// A frame is due at the instant its millisecond starts: tick startTime + k * period + 1.
// That instant is known to a microsecond: the clock's ticks are whole milliseconds of the
// monotonic clock, and one boundary is found by watching the clock turn over.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "orvex.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFrames = 2000;
constexpr std::uint32_t kPeriod = 16;

double processSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

class LatenessGame : public orvex::OrvexGame {
public:
    void init() override {
        orvex::setScreenMode(800, 600, 16);
        OrvexGame::init();
        orvex::framePeriod = kPeriod;
        // One tick boundary of the engine's clock on the monotonic clock.
        const std::uint32_t t0 = orvex::platform::timeMs();
        std::uint32_t t = t0;
        while (t == t0) t = orvex::platform::timeMs();
        boundaryInstant = Clock::now();
        boundaryTick = t;
        samples.reserve(kFrames);
        cpuStart = processSeconds();
        wallStart = Clock::now();
    }
    void frame() override {
        samples.push_back({Clock::now(), orvex::platform::timeMs()});
        if (samples.size() == std::size_t(kFrames)) {
            cpuEnd = processSeconds();
            wallEnd = Clock::now();
            report();
            requestExit();
        }
    }

private:
    struct Sample {
        Clock::time_point at;
        std::uint32_t tick;
    };

    void report() const {
        // Every frame reads a tick at or after its due tick, so the smallest difference is
        // the loop's startTime + 1 (at least one frame of 2000 starts within its tick).
        std::int64_t firstDue = INT64_MAX;
        for (std::size_t k = 0; k < samples.size(); ++k)
            firstDue =
                std::min(firstDue, std::int64_t(samples[k].tick) - std::int64_t((k + 1) * kPeriod));
        std::vector<double> late;
        for (std::size_t k = 0; k < samples.size(); ++k) {
            const std::int64_t due = firstDue + std::int64_t((k + 1) * kPeriod);
            const auto dueAt =
                boundaryInstant + std::chrono::milliseconds(due - std::int64_t(boundaryTick));
            late.push_back(
                std::chrono::duration<double, std::micro>(samples[k].at - dueAt).count());
        }
        std::sort(late.begin(), late.end());
        auto at = [&](double p) { return late[std::size_t(p * double(late.size() - 1))]; };
        const auto over =
            std::count_if(late.begin(), late.end(), [](double us) { return us > 1000.0; });
        const double wall = std::chrono::duration<double>(wallEnd - wallStart).count();
        std::printf("driver %s, %d frames of %u ms\n", orvex::platform::driverName(), kFrames,
                    unsigned(kPeriod));
        std::printf("lateness_us min %.0f median %.0f p90 %.0f p99 %.0f p99.9 %.0f max %.0f\n",
                    late.front(), at(0.5), at(0.9), at(0.99), at(0.999), late.back());
        std::printf("frames_later_than_1ms %ld of %zu\n", long(over), late.size());
        std::printf("process_time_share %.2f%% of one core over %.1f s\n",
                    100.0 * (cpuEnd - cpuStart) / wall, wall);
        std::fflush(stdout);
    }

    Clock::time_point boundaryInstant, wallStart, wallEnd;
    std::uint32_t boundaryTick = 0;
    double cpuStart = 0, cpuEnd = 0;
    std::vector<Sample> samples;
};

LatenessGame game;

}  // namespace
