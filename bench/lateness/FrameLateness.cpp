// How late the main loop starts its frames, and how much processor time it takes while
// it waits for them: a game whose frames do nothing, run by the engine's own main loop
// on the driver in force (the SDL one under an X server for the real figure), for 2000
// frames of 16 ms. Prints the distribution of lateness and the process-time share.
//
// Frame k may start once tick startTime + k * period + 1 has begun (the loop runs a frame
// when the time is strictly past its due time). startTime is the loop's own first reading
// of the clock: init ends by watching the clock turn over, so the loop, which reads the
// time microseconds later, reads that very tick, and its first instant is known to a
// microsecond. (Were the loop to read the next tick, every frame would show 1 ms more,
// so the figures can only err towards lateness.) A negative lateness would be a frame
// started before the rule allows.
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
        samples.reserve(kFrames);
        cpuStart = processSeconds();
        wallStart = Clock::now();
        // Last: the tick the loop will take as its startTime begins now.
        const std::uint32_t t0 = orvex::platform::timeMs();
        std::uint32_t t = t0;
        while (t == t0) t = orvex::platform::timeMs();
        startInstant = Clock::now();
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
        std::vector<double> late;
        for (std::size_t k = 0; k < samples.size(); ++k) {
            const auto dueAt =
                startInstant + std::chrono::milliseconds(std::int64_t((k + 1) * kPeriod + 1));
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
        const auto early =
            std::count_if(late.begin(), late.end(), [](double us) { return us < 0.0; });
        std::printf("frames_later_than_1ms %ld of %zu, started_before_due %ld\n", long(over),
                    late.size(), long(early));
        std::printf("process_time_share %.2f%% of one core over %.1f s\n",
                    100.0 * (cpuEnd - cpuStart) / wall, wall);
        std::fflush(stdout);
    }

    Clock::time_point startInstant, wallStart, wallEnd;
    double cpuStart = 0, cpuEnd = 0;
    std::vector<Sample> samples;
};

LatenessGame game;

}  // namespace
