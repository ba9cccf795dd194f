// Sprites from a PNG sheet drawn with transparency onto the back buffer: 240 discs of
// 40 x 40 (or 26 of 120 x 120, as much of the screen, whose rows have a long opaque
// middle) scattered over an 800 x 600 screen, one frame at a time, in three forms of the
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

constexpr int kScreenW = 800, kScreenH = 600, kColumns = 16, kRows = 8;
// 240 discs of 40 x 40; larger ones fewer, covering as much of the screen.
constexpr int kSprites = 240, kSpriteCell = 40;

enum class Edge { Crisp, Smooth, Cut };

// A sheet of kColumns x kRows discs, each of its own colour, its rim's alpha the share of
// the pixel inside the circle (sampled 4 x 4), as an anti-aliasing painter leaves it.
std::vector<std::uint8_t> sheetPng(Edge edge, int side) {
    orvex::testing::PngImage image;
    image.width = side * kColumns;
    image.height = side * kRows;
    image.colourType = 6;  // RGBA
    std::mt19937 random(5);
    std::vector<std::uint16_t> colours;
    for (int i = 0; i < kColumns * kRows * 3; ++i) colours.push_back(std::uint16_t(random() % 256));
    const double radius = side / 2.0 - 1.5;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const int cell = (y / side) * kColumns + x / side;
            int inside = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const double u = x % side + (sx + 0.5) / 4 - side / 2.0;
                    const double v = y % side + (sy + 0.5) / 4 - side / 2.0;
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

std::vector<Placed> scatter(int side) {
    std::mt19937 random(1999);
    std::vector<Placed> out;
    for (int i = 0; i < kSprites * kSpriteCell * kSpriteCell / (side * side); ++i) {
        const int cell = int(random() % (kColumns * kRows));
        const int left = (cell % kColumns) * side, top = (cell / kColumns) * side;
        out.push_back({{left, top, left + side, top + side},
                       int(random() % (kScreenW - side)),
                       int(random() % (kScreenH - side))});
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
    const int bits = int(state.range(0)), cell = int(state.range(1));
    const orvex::bench::QuietDisplay display(bits, kScreenW, kScreenH);
    const orvex::testing::TempFolder folder;
    orvex::Picture crisp(folder.write("crisp.png", sheetPng(Edge::Crisp, cell)).c_str());
    orvex::Picture smooth(folder.write("smooth.png", sheetPng(Edge::Smooth, cell)).c_str());
    orvex::Picture cut(folder.write("cut.png", sheetPng(Edge::Cut, cell)).c_str());
    const std::vector<Placed> sprites = scatter(cell);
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
    state.SetLabel(std::to_string(bits) + "-bit, " + std::to_string(cell) + " x " +
                   std::to_string(cell) + ", " +
                   orvex::platform::kernels::activeInstructionSet().name);
}

}  // namespace

BENCHMARK(BlendedSheet)
    ->ArgNames({"bits", "cell"})
    ->Args({16, 40})
    ->Args({32, 40})
    ->Args({16, 120})
    ->Args({32, 120})
    ->Iterations(400)
    ->Unit(benchmark::kMicrosecond);
