// One collidesWith in the demo's usual case, a 120 x 90 ship frame against an
// overlapping 79 x 59 asteroid frame, both round, in a world that wraps across: the
// engine against the plain bit-at-a-time procedure. "Hit" stops at the first common
// word; "miss" has only the boxes' corners meeting, so every row is compared.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "../tests/sprite/LiteralCollision.h"
#include "../tests/support/HeadlessGame.h"
#include "graphics/Image.h"
#include "graphics/Picture.h"
#include "sprite/Sprite.h"
#include "world/AbstractWorld.h"

namespace {

class WrappingWorld : public orvex::AbstractWorld {
public:
    WrappingWorld() {
        setSize(3200, 600);
        setWrap(true, false);
    }
    void draw() override {}
};

orvex::Image* roundImage(int w, int h) {
    auto* picture = new orvex::Picture(w, h);
    picture->setTransparentColour(0, 0, 0);
    orvex::platform::DeviceContext* dc = nullptr;
    picture->getSurface()->getDC(&dc);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double dx = (x + 0.5 - w / 2.0) / (w / 2.0);
            const double dy = (y + 0.5 - h / 2.0) / (h / 2.0);
            dc->setPixel(x, y, dx * dx + dy * dy <= 1.0 ? orvex::platform::rgb(200, 200, 200) : 0);
        }
    }
    picture->getSurface()->releaseDC(dc);
    auto* image = new orvex::Image(picture, 0, 0, w, h);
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
    literal::Area area1, area2;   // 32000 bytes each, cleared whole every test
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

}  // namespace

BENCHMARK(BM_CollidesWith_Hit);
BENCHMARK(BM_CollidesWith_Hit_BitByBit);
BENCHMARK(BM_CollidesWith_Miss);
BENCHMARK(BM_CollidesWith_Miss_BitByBit);
