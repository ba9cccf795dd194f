// Sprites from a PNG sheet drawn with transparency onto the back buffer: 240 discs of
// 40 x 40 scattered over an 800 x 600 screen, one frame at a time, in three forms of the
// same sheet loaded by Picture, each timed once warm in every iteration, beside a memcpy
// of one screen:
//   crisp    every pixel of alpha 0 or 255: a keyed sheet, nothing to blend;
//   smooth   each disc's rim anti-aliased (alpha 1 to 254 over about two pixels);
//   cut      the smooth sheet with each alpha cut at 128 before it was written, which is
//            how the smooth one was drawn before partly transparent pixels blended.
// `crisp` is the fast path the blend must leave as it was: run the same program built from
// the code before the blend to compare it (bench/README.md, section 11). smooth / cut is
// what the blend costs over keying the same sheet.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "graphics/Picture.h"
#include "platform/display/blit/KernelChoice.h"
#include "support/PngWriter.h"
#include "support/TempFolder.h"

namespace {

using orvex::bench::median;
using orvex::bench::minimum;
using orvex::bench::warmMicroseconds;

constexpr int kScreenW = 800, kScreenH = 600, kCell = 40, kColumns = 16, kRows = 8;
constexpr int kSprites = 240;

enum class Edge { Crisp, Smooth, Cut };

// A sheet of kColumns x kRows discs, each of its own colour, its rim's alpha the share of
// the pixel inside the circle (sampled 4 x 4), as an anti-aliasing painter leaves it.
std::vector<std::uint8_t> sheetPng(Edge edge) {
    orvex::testing::PngImage image;
    image.width = kCell * kColumns;
    image.height = kCell * kRows;
    image.colourType = 6;  // RGBA
    std::mt19937 random(5);
    std::vector<std::uint16_t> colours;
    for (int i = 0; i < kColumns * kRows * 3; ++i) colours.push_back(std::uint16_t(random() % 256));
    const double radius = kCell / 2.0 - 1.5;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const int cell = (y / kCell) * kColumns + x / kCell;
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const double u = x % kCell + (sx + 0.5) / 4 - kCell / 2.0;
                    const double v = y % kCell + (sy + 0.5) / 4 - kCell / 2.0;
                    inside += u * u + v * v < radius * radius;
                }
            int alpha = (inside * 255 + 8) / 16;
            if (edge == Edge::Crisp) alpha = inside >= 8 ? 255 : 0;
            if (edge == Edge::Cut) alpha = alpha >= 128 ? 255 : 0;
            for (int c = 0; c < 3; ++c) image.samples.push_back(colours[std::size_t(cell * 3 + c)]);
            image.samples.push_back(std::uint16_t(alpha));
        }
    return orvex::testing::encodePng(image);
}

struct Placed {
    orvex::platform::Rect from;
    int x, y;
};

std::vector<Placed> scatter() {
    std::mt19937 random(1999);
    std::vector<Placed> out;
    for (int i = 0; i < kSprites; ++i) {
        const int cell = int(random() % (kColumns * kRows));
        const int left = (cell % kColumns) * kCell, top = (cell / kColumns) * kCell;
        out.push_back({{left, top, left + kCell, top + kCell},
                       int(random() % (kScreenW - kCell)),
                       int(random() % (kScreenH - kCell))});
    }
    return out;
}

double frameMicroseconds(orvex::Picture& sheet, const std::vector<Placed>& sprites) {
    return warmMicroseconds([&] {
        for (const Placed& p : sprites)
            sheet.blit(p.x, p.y, nullptr, &p.from,
                       orvex::platform::kBltFastSrcColorKey | orvex::platform::kBltFastWait);
        benchmark::ClobberMemory();
    });
}

void BlendedSheet(benchmark::State& state) {
    const int bits = int(state.range(0));
    const orvex::bench::QuietDisplay display(bits, kScreenW, kScreenH);
    const orvex::testing::TempFolder folder;
    orvex::Picture crisp(folder.write("crisp.png", sheetPng(Edge::Crisp)).c_str());
    orvex::Picture smooth(folder.write("smooth.png", sheetPng(Edge::Smooth)).c_str());
    orvex::Picture cut(folder.write("cut.png", sheetPng(Edge::Cut)).c_str());
    const std::vector<Placed> sprites = scatter();
    auto memcpyYardstick = orvex::bench::CopyYardstick::screen(bits, kScreenW, kScreenH);

    std::vector<double> crispUs, smoothUs, cutUs, crispPerCopy, smoothPerCut;
    for (auto _ : state) {
        const double k = frameMicroseconds(crisp, sprites);
        const double s = frameMicroseconds(smooth, sprites);
        const double c = frameMicroseconds(cut, sprites);
        const double m = memcpyYardstick.microseconds();
        crispUs.push_back(k);
        smoothUs.push_back(s);
        cutUs.push_back(c);
        crispPerCopy.push_back(k / m);
        smoothPerCut.push_back(s / c);
    }
    state.counters["crisp_min_us"] = minimum(crispUs);
    state.counters["crisp_med_us"] = median(crispUs);
    state.counters["crisp/memcpy_med"] = median(crispPerCopy);
    state.counters["smooth_min_us"] = minimum(smoothUs);
    state.counters["smooth_med_us"] = median(smoothUs);
    state.counters["cut_min_us"] = minimum(cutUs);
    state.counters["cut_med_us"] = median(cutUs);
    state.counters["smooth/cut_best"] = minimum(smoothUs) / minimum(cutUs);
    state.counters["smooth/cut_med"] = median(smoothPerCut);
    state.SetLabel(std::to_string(bits) + "-bit " +
                   orvex::platform::kernels::activeInstructionSet().name);
}

}  // namespace

BENCHMARK(BlendedSheet)
    ->ArgName("bits")
    ->Args({16})
    ->Args({32})
    ->Iterations(400)
    ->Unit(benchmark::kMicrosecond);
