// A text readout repainted every frame, as the demo's is: in the standard font and in a
// 48-pixel serif, over lines the font has kept (a readout cycling through 8 values) and
// lines it has never seen (a new value every frame); and the opening of a font by family,
// which asks fontconfig, against opening its file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "graphics/Font.h"
#include "graphics/Picture.h"
#include "graphics/TextImage.h"

namespace {

using orvex::bench::median;
using orvex::bench::minimum;

// Range 0: 0 the standard font, 1 DejaVu Serif at 48 pixels. Range 1: how many values the
// readout cycles through (0: a new one every frame).
void TextReadout(benchmark::State& state) {
    const orvex::bench::QuietDisplay display(16);
    std::unique_ptr<orvex::Font> serif;
    if (state.range(0) == 1)
        serif = std::make_unique<orvex::Font>(orvex::FontFamily{"DejaVu Serif"}, 48);
    const int cycle = int(state.range(1));
    orvex::Picture canvas(800, 100);
    canvas.setTransparentColour(0, 0, 0);
    char text[32] = "Score 0";
    orvex::TextImage readout(&canvas, 0, 0, text, serif.get());
    std::vector<double> frames;
    int value = 0;
    for (auto _ : state) {
        ++value;
        std::snprintf(text, sizeof text, "Score %d", cycle ? 1000 + value % cycle : value);
        const auto start = orvex::bench::Clock::now();
        readout.setText(text);
        frames.push_back(orvex::bench::microsecondsSince(start));
    }
    state.counters["min_us"] = minimum(frames);
    state.counters["med_us"] = median(frames);
}
BENCHMARK(TextReadout)
    ->ArgNames({"serif", "cycle"})
    ->Args({0, 8})
    ->Args({0, 0})
    ->Args({1, 8})
    ->Args({1, 0})
    ->Iterations(2000)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// Range 0: 0 by family (fontconfig), 1 by file.
void FontOpening(benchmark::State& state) {
    const orvex::bench::QuietDisplay display(16);
    std::vector<double> opens;
    for (auto _ : state) {
        const auto start = orvex::bench::Clock::now();
        if (state.range(0) == 0) {
            const orvex::Font font(orvex::FontFamily{"DejaVu Serif"}, 48, orvex::FontStyle::Bold);
            benchmark::DoNotOptimize(&font);
        } else {
            const orvex::Font font(
                orvex::FontFile{"/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"}, 48);
            benchmark::DoNotOptimize(&font);
        }
        opens.push_back(orvex::bench::microsecondsSince(start));
    }
    state.counters["min_us"] = minimum(opens);
    state.counters["med_us"] = median(opens);
}
BENCHMARK(FontOpening)
    ->ArgName("file")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(50)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
