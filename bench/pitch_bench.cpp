// Rows a power of two of bytes apart fall into the same few sets of the level-one data
// cache, so a picture drawn down the screen evicts its own target lines before it leaves
// them. Two figures, each in one iteration beside its reference:
//
// PitchRawCopy: 64 x 64 tiles of 16-bit pixels copied row by row (a memcpy of 128 bytes
// per row) from a sheet into a buffer whose rows are `pitch` bytes apart, covering
// pitch / 2 pixels across and 768 rows down, for the pitches a 16-bit screen of a common
// width has (1024, 1536, 1600, 2048, 2560) and each padded by one cache line: the cost
// per pixel stated against the padded pitch's. This is what decides which pitches the
// surfaces pad.
//
// ScreenSizes: the same layers (an opaque one of 64 x 64 tiles and a keyed one of round
// 64 x 64 tiles, both scrolled so that edge tiles are clipped) blitted with bltFast onto
// surfaces of the engine's own allocation at 800 x 600, 1024 x 768 and 1280 x 1024: the
// cost per pixel of each stated against 800 x 600's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "platform/display/Surface.h"
#include "platform/display/SurfaceImpl.h"
#include "platform/display/blit/KernelChoice.h"

namespace {

using orvex::bench::median;
using orvex::bench::minimum;
using orvex::bench::warmMicroseconds;
using namespace orvex::platform;

constexpr int kTile = 64, kTiles = 10, kRows = 768;

void PitchRawCopy(benchmark::State& state) {
    const int pitches[] = {1024, 1536, 1600, 2048, 2560};
    // The sheet: ten tiles side by side, 1280 bytes a row, as the engine pads it.
    std::vector<std::uint8_t> sheet(std::size_t(kTiles) * kTile * 2 * kTile, 7);
    const std::size_t sheetPitch = std::size_t(kTiles) * kTile * 2;
    struct Target {
        int pitch;
        std::vector<std::uint8_t> bytes;
        std::vector<double> us, vsPadded;
    };
    std::vector<Target> targets;
    for (const int pitch : pitches)
        for (const int pad : {0, 64})
            targets.push_back(
                {pitch + pad, std::vector<std::uint8_t>(std::size_t(pitch + pad) * kRows), {}, {}});
    auto draw = [&](Target& t, int across) {
        std::mt19937 random(5);
        for (int y = -29; y < kRows; y += kTile)
            for (int x = -17; x < across; x += kTile) {
                const int tile = int(random() % kTiles);
                const int left = std::max(x, 0), right = std::min(x + kTile, across);
                const int top = std::max(y, 0), bottom = std::min(y + kTile, kRows);
                for (int row = top; row < bottom; ++row)
                    std::memcpy(t.bytes.data() + std::size_t(row) * std::size_t(t.pitch) +
                                    std::size_t(left) * 2,
                                sheet.data() + std::size_t(row - y) * sheetPitch +
                                    std::size_t(tile * kTile + left - x) * 2,
                                std::size_t(right - left) * 2);
            }
        benchmark::ClobberMemory();
    };
    for (auto _ : state) {
        for (std::size_t i = 0; i < targets.size(); i += 2) {
            const int across = targets[i].pitch / 2;
            const double plain = warmMicroseconds([&] { draw(targets[i], across); });
            const double padded = warmMicroseconds([&] { draw(targets[i + 1], across); });
            targets[i].us.push_back(plain);
            targets[i + 1].us.push_back(padded);
            targets[i].vsPadded.push_back(plain / padded);
        }
    }
    for (std::size_t i = 0; i < targets.size(); i += 2) {
        const std::string name = std::to_string(targets[i].pitch);
        const double pixels = double(targets[i].pitch / 2) * kRows;
        state.counters[name + "_ns_per_kpixel"] = minimum(targets[i].us) * 1e6 / pixels;
        state.counters[name + "/padded_best"] = minimum(targets[i].us) / minimum(targets[i + 1].us);
        state.counters[name + "/padded_med"] = median(targets[i].vsPadded);
    }
}

// A surface of the engine's own allocation, freed with it.
struct OwnSurface {
    OwnSurface(int w, int h)
        : surface(newSurface(w, h, PixelFormat::Rgb565, kCapsOffscreenPlain)) {}
    ~OwnSurface() {
        if (surface) surface->release();
    }
    OwnSurface(const OwnSurface&) = delete;
    OwnSurface& operator=(const OwnSurface&) = delete;
    Surface* surface;
};

void ScreenSizes(benchmark::State& state) {
    // Opaque tiles in the top row of the sheet, round keyed ones below.
    OwnSurface sheet(kTile * kTiles, 2 * kTile);
    {
        const PixelWrite w = sheet.surface->write();
        std::mt19937 random(3);
        for (int y = 0; y < 2 * kTile; ++y) {
            auto* row = reinterpret_cast<std::uint16_t*>(w.row(y));
            for (int x = 0; x < kTile * kTiles; ++x) {
                const double u = (x % kTile + 0.5 - kTile / 2.0) / (kTile / 2.0),
                             v = (y % kTile + 0.5 - kTile / 2.0) / (kTile / 2.0);
                const bool opaque = y < kTile || u * u + v * v < 1.0;
                row[x] = opaque ? std::uint16_t(1 + random() % 65535) : 0;
            }
        }
    }
    const ColorKey key{0, 0};
    sheet.surface->setColorKey(kColorKeySrcBlt, &key);
    struct Screen {
        int w, h;
        OwnSurface target;
        std::vector<double> us, vsFirst;
    };
    Screen screens[] = {{800, 600, {800, 600}, {}, {}},
                        {1024, 768, {1024, 768}, {}, {}},
                        {1280, 1024, {1280, 1024}, {}, {}}};
    auto layer = [&](Screen& s, int dx, int dy, int sheetTop, std::uint32_t flags) {
        std::mt19937 random(11);
        for (int y = dy; y < s.h; y += kTile)
            for (int x = dx; x < s.w; x += kTile) {
                const int tile = int(random() % kTiles);
                const int left = std::max(x, 0), right = std::min(x + kTile, s.w);
                const int top = std::max(y, 0), bottom = std::min(y + kTile, s.h);
                const Rect from{tile * kTile + left - x, sheetTop + top - y,
                                tile * kTile + right - x, sheetTop + bottom - y};
                s.target.surface->bltFast(left, top, sheet.surface, &from, flags);
            }
    };
    auto frame = [&](Screen& s) {
        layer(s, -17, -29, 0, kBltFastNoColorKey);
        layer(s, -41, -7, kTile, kBltFastSrcColorKey);
    };
    for (auto _ : state) {
        double first = 0;
        for (Screen& s : screens) {
            const double perPixel = warmMicroseconds([&] { frame(s); }) / (double(s.w) * s.h);
            if (&s == &screens[0]) first = perPixel;
            s.us.push_back(perPixel);
            s.vsFirst.push_back(perPixel / first);
        }
    }
    for (const Screen& s : screens) {
        const std::string name = std::to_string(s.w) + "x" + std::to_string(s.h);
        state.counters[name + "_ns_per_kpixel"] = minimum(s.us) * 1e6;
        state.counters[name + "_pitch"] = s.target.surface->pitch();
        if (&s == &screens[0]) continue;
        // goal <= 1.1: the larger screen costs no more per pixel
        state.counters[name + "/800x600_best"] = minimum(s.us) / minimum(screens[0].us);
        state.counters[name + "/800x600_med"] = median(s.vsFirst);
    }
    state.SetLabel(kernels::activeInstructionSet().name);
}

}  // namespace

BENCHMARK(PitchRawCopy)->Iterations(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(ScreenSizes)->Iterations(100)->Unit(benchmark::kMicrosecond);
