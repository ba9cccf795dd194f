// The fill of a whole screen (clearScreen, the frame without a world's black) against a
// memcpy of as many bytes and against the engine's own copy of a screen-sized picture onto
// the back buffer, timed one after the other in each iteration; and an outline and a few
// lines for scale.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchSupport.h"
#include "graphics/Picture.h"
#include "graphics/Shapes.h"
#include "platform/display/blit/KernelChoice.h"

namespace {

using orvex::bench::median;
using orvex::bench::minimum;
using orvex::bench::warmMicroseconds;

constexpr int kScreenW = 800, kScreenH = 600;

// The argument is the colour depth. Each iteration takes one sample of every operation, and the
// samples are reduced to minimums and medians only after the loop, so the statistics add nothing
// to the timed parts.
void ScreenFill(benchmark::State& state) {
    const int bits = int(state.range(0));
    // Declared before the picture, so it is destroyed after it.
    const orvex::bench::QuietDisplay display(bits, kScreenW, kScreenH);
    orvex::Picture screen(kScreenW, kScreenH);
    orvex::fillRect(&screen, {0, 0, kScreenW, kScreenH}, orvex::platform::rgb(9, 80, 200));
    const orvex::platform::Rect whole{0, 0, kScreenW, kScreenH};
    auto memcpyYardstick = orvex::bench::CopyYardstick::screen(bits, kScreenW, kScreenH);

    std::vector<double> fill, copy, blit, fillPerCopy, fillPerBlit, rect, lines;
    int colour = 0;
    for (auto _ : state) {
        // A new red value each pass, 0 to 199 over the 200 iterations, keeps successive fills from
        // being identical. ClobberMemory makes the compiler treat the written pixels as observed.
        const double f = warmMicroseconds([&] {
            orvex::clearScreen(orvex::platform::rgb(std::uint8_t(colour++), 40, 90));
            benchmark::ClobberMemory();
        });
        const double c = memcpyYardstick.microseconds();
        const double b = warmMicroseconds([&] {
            screen.blit(0, 0, nullptr, &whole, orvex::platform::kBltFastWait);
            benchmark::ClobberMemory();
        });
        rect.push_back(warmMicroseconds([&] {
            // Starts at x = -5 and runs past the bottom row, 599, so the outline's clipping is
            // timed too.
            orvex::drawRect(nullptr, {-5, 10, kScreenW - 20, kScreenH + 3},
                            orvex::platform::rgb(255, 255, 0));
        }));
        lines.push_back(warmMicroseconds([&] {
            // Every line starts at y = -30 and ends at y = 630, so both ends need clipping: i = 0
            // runs from x -100 to 900, i = 15 from 650 to 150. The sample covers all 16 together.
            for (int i = 0; i < 16; ++i)
                orvex::drawLine(nullptr, -100 + 50 * i, -30, 900 - 50 * i, 630,
                                orvex::platform::rgb(255, 255, 255));
        }));
        fill.push_back(f);
        copy.push_back(c);
        blit.push_back(b);
        // Dividing within one iteration compares neighbouring timings, so a slow spell of the
        // machine tends to weigh on both sides.
        fillPerCopy.push_back(f / c);
        fillPerBlit.push_back(f / b);
    }
    state.counters["fill_min_us"] = minimum(fill);
    state.counters["fill_med_us"] = median(fill);
    state.counters["memcpy_min_us"] = minimum(copy);
    state.counters["memcpy_med_us"] = median(copy);
    state.counters["blit_min_us"] = minimum(blit);
    state.counters["blit_med_us"] = median(blit);
    // The two minimums may come from different iterations, unlike the paired ratios behind the
    // medians.
    state.counters["fill/memcpy_best"] = minimum(fill) / minimum(copy);
    state.counters["fill/memcpy_med"] = median(fillPerCopy);  // goal <= 1
    state.counters["fill/blit_best"] = minimum(fill) / minimum(blit);
    state.counters["fill/blit_med"] = median(fillPerBlit);  // goal <= 1
    state.counters["outline_us"] = median(rect);
    state.counters["16_lines_us"] = median(lines);
    state.SetLabel(std::to_string(bits) + "-bit " +
                   orvex::platform::kernels::activeInstructionSet().name);
}

}  // namespace

BENCHMARK(ScreenFill)
    ->ArgName("bits")
    ->Args({16})
    ->Args({8})
    ->Args({32})
    ->Iterations(200)
    ->Unit(benchmark::kMicrosecond);
