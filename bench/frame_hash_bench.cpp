// ORVEX_FRAME_HASHES' cost per flip: the hash of an 800 x 600 picture (its RGB rows made
// and fed to XXH64) beside one memcpy of the same picture's memory, at 8, 16 and 32 bits.
// Every iteration times each once, warm; the counters are medians and their ratio.
//
// Argument: bits per pixel.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "BenchSupport.h"
#include "platform/display/SurfaceImpl.h"
#include "platform/session/FrameHashes.h"

namespace {

using orvex::bench::median;
using orvex::bench::warmMicroseconds;

void FrameHash(benchmark::State& state) {
    using namespace orvex::platform;
    PixelFormat format;
    if (!formatForDepth(int(state.range(0)), &format)) {
        state.SkipWithError("no such depth");
        return;
    }
    Surface* surface = newSurface(800, 600, format, kCapsOffscreenPlain);
    const Surface::Impl& picture = *implOf(surface);
    std::mt19937 random(7);
    const std::size_t bytes = std::size_t(picture.pitch) * std::size_t(picture.height);
    {
        const PixelWrite write = surface->write();
        for (std::size_t i = 0; i < bytes; ++i) write.row(0)[i] = std::uint8_t(random());
    }
    std::vector<std::uint8_t> copy(bytes);

    std::vector<double> hashUs, copyUs, ratios;
    std::uint64_t sink = 0;
    for (auto _ : state) {
        const double h = warmMicroseconds([&] { sink += frameHash(picture, nullptr); });
        const double c = warmMicroseconds([&] {
            std::memcpy(copy.data(), picture.pixels, bytes);
            benchmark::ClobberMemory();
        });
        hashUs.push_back(h);
        copyUs.push_back(c);
        ratios.push_back(h / c);
    }
    benchmark::DoNotOptimize(sink);
    state.counters["hash_us"] = median(hashUs);
    state.counters["memcpy_us"] = median(copyUs);
    state.counters["hash/memcpy"] = median(ratios);
    surface->release();
}

BENCHMARK(FrameHash)->Arg(8)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
