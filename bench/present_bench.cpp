// The sdl driver's present of one 800 x 600 16-bit picture into an XRGB window
// framebuffer (FramePresenter::draw), through each version of the 16-bit conversion this
// processor runs, beside the 65536-entry table the presenter used before (the same loop,
// a table load a pixel) and one memcpy of the bytes the present writes. Every iteration
// times each once, warm; the counters are medians of the per-iteration ratios.
//
// Argument: 0, the window is the picture's size (800 x 600, straight); 1, a 1920 x 1080
// screen (the picture enlarged to 1440 x 1080 between bars).
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "platform/display/SurfaceImpl.h"
#include "platform/display/present/FramePresenter.h"
#include "platform/display/present/WindowPixels.h"

namespace {

using orvex::bench::median;
using orvex::bench::warmMicroseconds;

void PresentFrame(benchmark::State& state) {
    using namespace orvex::platform;
    const bool scaled = state.range(0) != 0;
    const std::int32_t targetW = scaled ? 1920 : 800, targetH = scaled ? 1080 : 600;
    Surface* surface = newSurface(800, 600, PixelFormat::Rgb565, kCapsOffscreenPlain);
    const Surface::Impl& picture = *implOf(surface);
    std::mt19937 random(7);
    {
        const PixelWrite write = surface->write();
        for (std::int32_t y = 0; y < picture.height; ++y)
            for (std::int32_t x = 0; x < picture.width * 2; ++x)
                write.row(y)[x] = std::uint8_t(random());
    }
    Palette palette;
    std::vector<std::uint32_t> target(std::size_t(targetW) * std::size_t(targetH));
    auto* targetBytes = reinterpret_cast<std::uint8_t*>(target.data());

    FramePresenter presenter;
    presenter.setTarget(targetW, targetH, WindowPixelLayout{});
    presenter.setSource(800, 600, PixelFormat::Rgb565);
    const PictureArea area = presenter.picture();
    const std::size_t writtenBytes = std::size_t(area.width) * std::size_t(area.height) * 4;
    std::vector<std::uint8_t> copy(writtenBytes), copySource(writtenBytes, 1);

    // The table the presenter used before, and its loop: a table load a window pixel,
    // through the column map when enlarged, repeated rows copied from the one above.
    std::vector<std::uint32_t> table(65536);
    for (std::uint32_t p = 0; p < 65536; ++p) {
        const ColorRef c = pixelToColour(PixelFormat::Rgb565, p);
        table[p] = std::uint32_t(redOf(c)) << 16 | std::uint32_t(greenOf(c)) << 8 | blueOf(c);
    }
    std::vector<std::int32_t> columns(std::size_t(area.width)), rows(std::size_t(area.height));
    for (std::int32_t x = 0; x < area.width; ++x)
        columns[std::size_t(x)] = std::int32_t(std::int64_t(2 * x + 1) * 800 / (2 * area.width));
    for (std::int32_t y = 0; y < area.height; ++y)
        rows[std::size_t(y)] = std::int32_t(std::int64_t(2 * y + 1) * 600 / (2 * area.height));
    auto throughTable = [&] {
        std::int32_t last = -1;
        for (std::int32_t y = 0; y < area.height; ++y) {
            std::uint32_t* out = target.data() + std::size_t(area.y + y) * std::size_t(targetW) +
                                 std::size_t(area.x);
            if (rows[std::size_t(y)] == last) {
                std::memcpy(out, out - targetW, std::size_t(area.width) * 4);
                continue;
            }
            last = rows[std::size_t(y)];
            const auto* in = reinterpret_cast<const std::uint16_t*>(
                picture.pixels + std::size_t(last) * std::size_t(picture.pitch));
            if (scaled)
                for (std::int32_t x = 0; x < area.width; ++x)
                    out[x] = table[in[columns[std::size_t(x)]]];
            else
                for (std::int32_t x = 0; x < area.width; ++x) out[x] = table[in[x]];
        }
        benchmark::ClobberMemory();
    };

    const auto versions = windowpixels::supportedRgb565Conversions();
    std::vector<std::vector<double>> versionUs(versions.size()), versionRatio(versions.size());
    std::vector<double> tableUs, tableRatio, copyUs;
    for (auto _ : state) {
        const double c = warmMicroseconds([&] {
            std::memcpy(copy.data(), copySource.data(), writtenBytes);
            benchmark::ClobberMemory();
        });
        copyUs.push_back(c);
        for (std::size_t v = 0; v < versions.size(); ++v) {
            presenter.useRgb565Conversion(versions[v]);
            const double t = warmMicroseconds([&] {
                presenter.draw(picture, palette, targetBytes, targetW * 4);
                benchmark::ClobberMemory();
            });
            versionUs[v].push_back(t);
            versionRatio[v].push_back(t / c);
        }
        const double t = warmMicroseconds(throughTable);
        tableUs.push_back(t);
        tableRatio.push_back(t / c);
    }
    state.counters["memcpy_us"] = median(copyUs);
    for (std::size_t v = 0; v < versions.size(); ++v) {
        const std::string name = versions[v]->name;
        state.counters[name + "_us"] = median(versionUs[v]);
        state.counters[name + "/memcpy"] = median(versionRatio[v]);
    }
    state.counters["table_us"] = median(tableUs);
    state.counters["table/memcpy"] = median(tableRatio);
    surface->release();
}

BENCHMARK(PresentFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
