// Collision mask building: straight from the surface memory against one GetPixel per
// pixel, on a ship frame (120 x 90) and an odd-sized frame (79 x 59), 16-bit display.
// DemoSheetMasks does it for every cell the demo masks (25 asteroids, 30 ship frames,
// 20 torpedoes, 6 flames, from the generated bitmaps) at 8, 16 and 32 bits: both ways in
// the same iterations, the bits compared word for word.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "BenchSupport.h"
#include "graphics/Image.h"
#include "graphics/Picture.h"

namespace {

// A frame that is transparent (black) around a blotchy solid middle.
orvex::Picture* makeFrame(std::int32_t w, std::int32_t h) {
    auto* picture = new orvex::Picture(w, h);
    picture->setTransparentColour(0, 0, 0);
    // The rows are written as 16-bit values, so the display must already be in a 16-bit mode when
    // a frame is made; both callers start their game at that depth first.
    const orvex::platform::PixelWrite write = picture->getSurface()->write();
    std::mt19937 random(7);
    for (std::int32_t y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<std::uint16_t*>(write.row(y));
        for (std::int32_t x = 0; x < w; ++x) {
            // Offsets from the centre are doubled to stay in whole numbers. For 120 x 90 the limit
            // is 5400, a doubled radius of about 73, so the solid disc reaches about 36 pixels
            // from the centre and leaves a transparent border.
            const std::int32_t dx = 2 * x - w, dy = 2 * y - h;
            const bool inside = dx * dx + dy * dy < w * h / 2;
            // About one pixel in five inside the disc is left as a hole. Setting the lowest bit
            // keeps a solid pixel from coming out as 0, the transparent value. The fixed seed
            // gives both benchmarks the same picture for the same size.
            row[x] = inside && random() % 5 ? std::uint16_t(random() | 1) : 0;
        }
    }
    return picture;
}

// What the mask was built with before: the device context's colour of every pixel.
void buildByGetPixel(orvex::Image& image, std::vector<std::uint32_t>& mask) {
    const orvex::ImageRect& r = *image.rect;
    const std::int32_t w = r.right - r.left, h = r.bottom - r.top;
    // One word more than w / 32, even when the width divides evenly: 79 pixels take 3 words, 120
    // take 4, and 32 take 2 with the second left at zero. The word-for-word comparison in
    // DemoSheetMasks relies on the engine's masks having this same row layout.
    const std::uint32_t words = std::uint32_t(w / 32 + 1);
    mask.assign(std::size_t(words) * std::size_t(h), 0);
    orvex::platform::DeviceContext* dc = nullptr;
    image.picture->getSurface()->getDC(&dc);
    const orvex::platform::ColorRef transparent = image.picture->getTransparentColour();
    for (std::int32_t i = 0; i < h; ++i) {
        std::int32_t x = r.left;
        for (std::uint32_t k = 0; k < words; ++k) {
            std::uint32_t bits = 0;
            // x carries on from word to word, and the leftmost pixel goes to the lowest bit. The
            // test against r.right ends the last word early: at width 79 the third word gets 15
            // pixels and its upper bits stay clear.
            for (int j = 0; j < 32 && x < r.right; ++j, ++x)
                if (dc->getPixel(x, r.top + i) != transparent) bits |= 1u << j;
            mask[std::size_t(i) * words + k] = bits;
        }
    }
    image.picture->getSurface()->releaseDC(dc);
}

void BM_MaskFromMemory(benchmark::State& state) {
    orvex::testing::HeadlessGame game(800, 600, 16);
    const auto w = std::int32_t(state.range(0)), h = std::int32_t(state.range(1));
    orvex::Picture* picture = makeFrame(w, h);
    auto* image = new orvex::Image(picture, 0, 0, w, h);
    for (auto _ : state) {
        // The previous mask is freed and the pointer cleared, so every pass builds a new one; this
        // cost is part of the timing.
        delete[] image->collisionMask;
        image->collisionMask = nullptr;
        image->buildCollisionMask();
        benchmark::DoNotOptimize(image->collisionMask);
    }
    state.SetItemsProcessed(state.iterations() * w * h);
    delete image;
    delete picture;
}

void BM_MaskByGetPixel(benchmark::State& state) {
    orvex::testing::HeadlessGame game(800, 600, 16);
    const auto w = std::int32_t(state.range(0)), h = std::int32_t(state.range(1));
    orvex::Picture* picture = makeFrame(w, h);
    auto* image = new orvex::Image(picture, 0, 0, w, h);
    // Kept outside the loop, so passes after the first reuse its storage.
    std::vector<std::uint32_t> mask;
    for (auto _ : state) {
        buildByGetPixel(*image, mask);
        benchmark::DoNotOptimize(mask.data());
    }
    state.SetItemsProcessed(state.iterations() * w * h);
    delete image;
    delete picture;
}

// A sheet's grid: steps are the distances between cell corners, w and h the part masked. A step of
// 0 down suits sheets whose cells all lie in one row.
struct Cell {
    const char* file;
    int count, columns, stepX, stepY, w, h;
};

void DemoSheetMasks(benchmark::State& state) {
    if (!orvex::bench::enterDemoFolder(state)) return;
    const orvex::bench::QuietDisplay display(int(state.range(0)));
    const Cell cells[] = {{"Asteroids.bmp", 25, 10, 81, 61, 79, 59},
                          {"VornShip.bmp", 30, 5, 120, 90, 120, 90},
                          {"Torpedo.bmp", 20, 20, 32, 0, 32, 24},
                          {"Flamer.bmp", 6, 6, 32, 0, 32, 32}};
    std::vector<orvex::Image*> images;
    for (const Cell& c : cells) {
        auto* picture = new orvex::Picture(c.file);
        picture->setTransparentColour(0, 0, 0);
        for (int i = 0; i < c.count; ++i) {
            // Asteroid 13 is in column 3 of row 1, so its corner is (243, 61) and its rectangle
            // ends at (322, 120).
            const int x = c.stepX * (i % c.columns), y = c.stepY * (i / c.columns);
            images.push_back(new orvex::Image(picture, x, y, x + c.w, y + c.h));
        }
    }
    std::vector<std::uint32_t> reference;
    long differing = 0;
    std::vector<double> fast, slow;
    for (auto _ : state) {
        auto start = orvex::bench::Clock::now();
        for (orvex::Image* image : images) {
            delete[] image->collisionMask;
            image->collisionMask = nullptr;
            image->buildCollisionMask();
        }
        fast.push_back(orvex::bench::microsecondsSince(start));
        start = orvex::bench::Clock::now();
        // Reset on each pass, so the counter reports the last pass and not a sum.
        differing = 0;
        for (orvex::Image* image : images) {
            buildByGetPixel(*image, reference);
            if (std::memcmp(reference.data(), image->collisionMask, reference.size() * 4) != 0)
                ++differing;
        }
        slow.push_back(orvex::bench::microsecondsSince(start));
    }
    using orvex::bench::median;
    state.counters["masks"] = double(images.size());
    state.counters["from_memory_us"] = median(fast);
    state.counters["by_getpixel_us"] = median(slow);
    state.counters["speedup"] = median(slow) / median(fast);  // goal >= 10
    state.counters["masks_differing"] = double(differing);    // must be 0
}

BENCHMARK(DemoSheetMasks)
    ->ArgName("bits")
    ->Arg(16)
    ->Arg(8)
    ->Arg(32)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaskFromMemory)->Args({120, 90})->Args({79, 59});
BENCHMARK(BM_MaskByGetPixel)->Args({120, 90})->Args({79, 59});

}  // namespace
