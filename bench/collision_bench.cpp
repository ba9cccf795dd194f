// One collidesWith in the demo's usual case, a 120 x 90 ship frame against an
// overlapping 79 x 59 asteroid frame, both round, in a world that wraps across: the
// engine against the plain bit-at-a-time procedure. "Hit" stops at the first common
// word; "miss" has only the boxes' corners meeting, so every row is compared; "apart"
// has the boxes apart, the usual case of the demo's shots against its asteroids.
// PixelsOverlapSpeedup times pixelsOverlap itself (one placement, no bounds test) against
// the bit-at-a-time procedure in the same iterations and reports the ratio, and first
// compares the two answers at every offset of the asteroid around the ship.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "graphics/Image.h"
#include "graphics/Picture.h"
#include "sprite/Sprite.h"
#include "support/LiteralCollision.h"
#include "support/ShapeImages.h"
#include "world/AbstractWorld.h"

namespace {

using orvex::bench::median;

class WrappingWorld : public orvex::AbstractWorld {
public:
    WrappingWorld() {
        setSize(3200, 600);
        setWrap(true, false);
    }
    void draw() override {}
};

// Its collision mask built before any timing starts.
orvex::Image* roundImage(int w, int h) {
    orvex::Image* image = orvex::testing::roundImage(w, h);
    image->buildCollisionMask();
    return image;
}

// The ship at (400, 300), the asteroid at the given offset from it.
struct Scene {
    explicit Scene(float dx, float dy) : game(800, 600, 16) {
        orvex::activeWorld = new WrappingWorld;
        ship = new orvex::Sprite(roundImage(120, 90), 400, 300, 0);
        asteroid = new orvex::Sprite(roundImage(79, 59), 400 + dx, 300 + dy, 0);
    }
    orvex::testing::HeadlessGame game;
    orvex::Sprite* ship;
    orvex::Sprite* asteroid;
};

void engine(benchmark::State& state, float dx, float dy) {
    Scene scene(dx, dy);
    bool hit = false;
    for (auto _ : state) {
        hit = scene.ship->collidesWith(scene.asteroid);
        benchmark::DoNotOptimize(hit);
    }
    state.SetLabel(hit ? "hit" : "miss");
}

void plain(benchmark::State& state, float dx, float dy) {
    Scene scene(dx, dy);
    literal::Area area1, area2;  // 32000 bytes each, cleared whole every test
    bool hit = false;
    for (auto _ : state) {
        hit = literal::collides(*scene.ship, scene.asteroid->getImage(), scene.asteroid->getX(),
                                scene.asteroid->getY(), area1, area2);
        benchmark::DoNotOptimize(hit);
    }
    state.SetLabel(hit ? "hit" : "miss");
}

void BM_CollidesWith_Hit(benchmark::State& state) { engine(state, 80, 20); }
void BM_CollidesWith_Hit_BitByBit(benchmark::State& state) { plain(state, 80, 20); }
void BM_CollidesWith_Miss(benchmark::State& state) { engine(state, 110, 80); }
void BM_CollidesWith_Miss_BitByBit(benchmark::State& state) { plain(state, 110, 80); }
// The demo's most frequent test, every shot against every asteroid each frame: boxes
// apart at every placement.
void BM_CollidesWith_Apart(benchmark::State& state) { engine(state, 300, 200); }

// Nanoseconds per call, over a batch of calls.
template <class Body>
double batchNanoseconds(int calls, Body body) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) body();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
               .count() /
           calls;
}

void PixelsOverlapSpeedup(benchmark::State& state) {
    const float dx = float(state.range(0)), dy = float(state.range(1));
    Scene scene(dx, dy);
    literal::Area area1, area2;
    orvex::Image* rock = scene.asteroid->getImage();

    // The same answer wherever the asteroid's box meets the ship's.
    long mismatches = 0, compared = 0;
    for (int ox = -80; ox <= 121; ox += 3)
        for (int oy = -60; oy <= 91; oy += 3) {
            scene.asteroid->setPosition(400 + float(ox), 300 + float(oy));
            const float x = scene.asteroid->getX(), y = scene.asteroid->getY();
            const literal::Placed a = literal::placeSprite(*scene.ship, 16),
                                  b = literal::placeImage(rock, x, y);
            if (!literal::boundsOverlap(a, b)) continue;
            ++compared;
            if (scene.ship->pixelsOverlap(rock, x, y, 16) !=
                literal::pixelsOverlap(a, b, area1, area2))
                ++mismatches;
        }
    scene.asteroid->setPosition(400 + dx, 300 + dy);
    const float x = scene.asteroid->getX(), y = scene.asteroid->getY();
    const literal::Placed a = literal::placeSprite(*scene.ship, 16),
                          b = literal::placeImage(rock, x, y);

    std::vector<double> engine, plain;
    bool hit = false;
    for (auto _ : state) {
        engine.push_back(batchNanoseconds(200, [&] {
            hit = scene.ship->pixelsOverlap(rock, x, y, 16);
            benchmark::DoNotOptimize(hit);
        }));
        plain.push_back(batchNanoseconds(2, [&] {
            bool h = literal::pixelsOverlap(a, b, area1, area2);
            benchmark::DoNotOptimize(h);
        }));
    }
    state.counters["engine_ns"] = median(engine);
    state.counters["bit_by_bit_ns"] = median(plain);
    state.counters["speedup"] = median(plain) / median(engine);  // goal >= 20
    state.counters["offsets_compared"] = double(compared);
    state.counters["mismatches"] = double(mismatches);  // must be 0
    state.SetLabel(hit ? "hit" : "miss");
}

}  // namespace

BENCHMARK(PixelsOverlapSpeedup)
    ->ArgNames({"dx", "dy"})
    ->Args({80, 20})
    ->Args({110, 80})
    ->Iterations(200);
BENCHMARK(BM_CollidesWith_Hit);
BENCHMARK(BM_CollidesWith_Hit_BitByBit);
BENCHMARK(BM_CollidesWith_Miss);
BENCHMARK(BM_CollidesWith_Miss_BitByBit);
BENCHMARK(BM_CollidesWith_Apart);
