// The running demo on the headless driver (no capture): its start-up work, and the whole
// work of one frame (world, game frame, sprites with their collisions, flip), each frame
// set beside one memcpy of the 800 x 600 x 16 screen timed in the same iteration.
//
// DemoFrame: sessions of 400 frames with the player busy: thrust, then turn and fire,
// then thrust and fire, then coast, so the ship flies through asteroids, shots and sparks
// collide and explosions play.
//
// DemoWorstFrame: the busiest frames the demo makes. Right Control is held, which starts
// an explosion (160 x 120, 45 frames) somewhere on the screen every frame; Space is held
// and W pressed every other frame, so the weapon changes back and forth and each fresh
// weapon fires at once: a flame and a laser bolt leave every four frames. The ship turns
// to face down the asteroids' diagonal, gathers a little speed and weaves through them
// (20 degrees to either side), so flames break asteroids into more explosions and bolts
// strike them in sparks. Only frames from the 60th on are counted, once the explosions
// have built up; each session has the sprites on screen counted after every frame.
//
// DemoStartup: AsteroidAnim::init without its 2000 ms pause (the headless clock is
// virtual, so the pause costs nothing here).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "BenchSupport.h"
#include "core/Display.h"
#include "core/Registries.h"
#include "demo/Particles.h"
#include "graphics/Image.h"
#include "optical/Animation.h"
#include "sprite/Sprite.h"
#include "support/DemoSession.h"
#include "world/AbstractWorld.h"

namespace {

using orvex::bench::Clock;
using orvex::bench::microsecondsBetween;
using orvex::bench::microsecondsSince;
using orvex::bench::minimum;
using orvex::bench::percentile;

// The keys a busy player holds in frame n of a session.
std::vector<std::uint8_t> heldIn(int n) {
    using namespace orvex::keys;
    const int phase = (n / 100) % 4;
    std::vector<std::uint8_t> held;
    if (phase == 0 || phase == 2) held.push_back(Up);
    if (phase == 1) held.push_back(Right);
    if (phase == 1 || phase == 2) held.push_back(Space);
    return held;
}

// The keys held in frame n of the busiest session.
std::vector<std::uint8_t> busiestHeldIn(int n) {
    using namespace orvex::keys;
    std::vector<std::uint8_t> held{Space, RightControl};
    if (n % 2 == 0) held.push_back(W);
    if (n < 14) {
        held.push_back(Right);  // 140 degrees: down and to the right
    } else if (n < 16) {
        held.push_back(Up);  // 4 world units a frame
    } else {
        const int step = (n - 16) % 8;  // +20, -40, +20 degrees
        held.push_back(step < 2 || step >= 6 ? Right : Left);
    }
    return held;
}

// A session set up as the program sets the demo up, on the headless driver; a benchmark
// without the demo's folder says so instead of timing nothing.
std::unique_ptr<orvex::testing::DemoSession> startSession(benchmark::State& state) {
    try {
        return std::make_unique<orvex::testing::DemoSession>(false);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
}

void DemoFrame(benchmark::State& state) {
    auto screenCopy = orvex::bench::CopyYardstick::screen(16);
    std::vector<double> frames, copies;
    for (auto _ : state) {
        const auto session = startSession(state);
        if (!session) return;
        session->init();
        for (int n = 0; n < 400; ++n) {
            const std::vector<std::uint8_t> held = heldIn(n);
            copies.push_back(screenCopy.microseconds());
            const auto start = Clock::now();
            session->runFrame(held);
            frames.push_back(microsecondsSince(start));
        }
    }
    const double copy = percentile(copies, 0.5);
    state.counters["memcpy_us"] = copy;
    state.counters["frame_us"] = percentile(frames, 0.5);
    state.counters["frame_p90_us"] = percentile(frames, 0.9);
    state.counters["frame/memcpy"] = percentile(frames, 0.5) / copy;  // goal <= 6
    state.counters["frame_p90/memcpy"] = percentile(frames, 0.9) / copy;
}

// The sprites of the registry the frame drew, those of them that met the screen at one
// of their placements (a sprite is drawn once more a world's size to either side on each
// wrapping axis), the explosions among those (the largest pictures), and the screen
// pixels their rectangles cover, clipped, summed over every placement drawn.
struct SpriteCount {
    int alive = 0, onScreen = 0, explosionsOnScreen = 0;
    double pixels = 0;
};

// The pixels of the image's rectangle at world (x, y) that fall on the screen.
double pixelsOnScreen(orvex::Image* image, float x, float y) {
    const int left = orvex::worldToScreenX(x, false), top = orvex::worldToScreenY(y, false);
    const int w = std::min(left + image->getWidth(), orvex::getScreenWidth()) - std::max(left, 0);
    const int h = std::min(top + image->getHeight(), orvex::getScreenHeight()) - std::max(top, 0);
    return w > 0 && h > 0 ? double(w) * double(h) : 0;
}

double pixelsOnScreen(const orvex::Sprite& sprite) {
    orvex::Image* image = sprite.getImage();
    if (!sprite.active || !sprite.visible || image == nullptr) return 0;
    const orvex::AbstractWorld& world = *orvex::activeWorld;
    const float x = sprite.getX(), y = sprite.getY();
    const int across = world.isWrapX() ? 3 : 1, down = world.isWrapY() ? 3 : 1;
    const double shifts[] = {0.0, -1.0, 1.0};
    double pixels = 0;
    for (int i = 0; i < across; ++i)
        for (int j = 0; j < down; ++j)
            pixels += pixelsOnScreen(image, float(x + shifts[i] * world.getWidth()),
                                     float(y + shifts[j] * world.getHeight()));
    return pixels;
}

SpriteCount countSprites() {
    SpriteCount count;
    const auto& registry = orvex::spriteRegistry;
    for (auto* node = registry.first(); node != registry.getRoot(); node = node->next) {
        ++count.alive;
        const double pixels = pixelsOnScreen(*node->item);
        if (pixels == 0) continue;
        ++count.onScreen;
        count.pixels += pixels;
        if (dynamic_cast<const asteroids::Explosion*>(node->item) != nullptr)
            ++count.explosionsOnScreen;
    }
    return count;
}

void DemoWorstFrame(benchmark::State& state) {
    constexpr int kFrames = 600, kCountedFrom = 60;
    auto screenCopy = orvex::bench::CopyYardstick::screen(16);
    std::vector<double> frames, copies, ratios, world, game, sprites, alive, shown, explosions,
        covered;
    for (auto _ : state) {
        const auto session = startSession(state);
        if (!session) return;
        session->init();
        for (int n = 0; n < kFrames; ++n) {
            orvex::testing::DemoSession::holdKeys(busiestHeldIn(n));
            const double copy = screenCopy.microseconds();
            const auto start = Clock::now();
            orvex::beginFrame();
            const auto worldDrawn = Clock::now();
            session->game().frame();
            const auto gameDone = Clock::now();
            orvex::endFrame();
            const auto flipped = Clock::now();
            if (n < kCountedFrom) continue;
            const double frame = microsecondsBetween(start, flipped);
            copies.push_back(copy);
            frames.push_back(frame);
            ratios.push_back(frame / copy);
            world.push_back(microsecondsBetween(start, worldDrawn) / copy);
            game.push_back(microsecondsBetween(worldDrawn, gameDone) / copy);
            sprites.push_back(microsecondsBetween(gameDone, flipped) / copy);
            const SpriteCount count = countSprites();
            alive.push_back(count.alive);
            shown.push_back(count.onScreen);
            explosions.push_back(count.explosionsOnScreen);
            covered.push_back(count.pixels / (800.0 * 600.0));
        }
    }
    state.counters["frame/memcpy_med"] = percentile(ratios, 0.5);
    state.counters["frame/memcpy_p90"] = percentile(ratios, 0.9);  // goal <= 6
    // The fastest frame over the fastest copy: the least disturbed figure (the least of
    // the ratios per frame is set by whichever copy another process slowed most).
    state.counters["frame/memcpy_best"] = minimum(frames) / minimum(copies);
    state.counters["frame_us_med"] = percentile(frames, 0.5);
    state.counters["frame_us_p90"] = percentile(frames, 0.9);
    state.counters["memcpy_us_med"] = percentile(copies, 0.5);
    state.counters["world/memcpy_med"] = percentile(world, 0.5);
    state.counters["game/memcpy_med"] = percentile(game, 0.5);
    state.counters["sprites/memcpy_med"] = percentile(sprites, 0.5);
    state.counters["sprites_alive_med"] = percentile(alive, 0.5);
    state.counters["sprites_shown_med"] = percentile(shown, 0.5);
    state.counters["sprites_shown_min"] = minimum(shown);
    state.counters["explosions_shown_med"] = percentile(explosions, 0.5);
    state.counters["sprite_area/screen_med"] = percentile(covered, 0.5);
}

// The busiest session with the field crowded: `count` asteroids in all, the demo's thirty
// and the rest scattered over the world (the same places in every run), the ship flying
// and firing through them as in DemoWorstFrame. The frames of a field of 300 and of 3000
// are timed in the same iteration, each beside a screen memcpy: the ship's and the shots'
// tests against the asteroids are what grows with the field.
struct CrowdedRun {
    std::vector<double> frames, ratios;
};

bool crowdedSession(benchmark::State& state, int count, CrowdedRun& run,
                    orvex::bench::CopyYardstick& screenCopy) {
    constexpr int kFrames = 400, kCountedFrom = 60;
    const auto session = startSession(state);
    if (!session) return false;
    session->init();
    asteroids::AsteroidAnim& game = session->game();
    std::mt19937 random(41);
    const float w = orvex::activeWorld->getWidth(), h = orvex::activeWorld->getHeight();
    for (int k = 30; k < count; ++k) {
        auto* floater = new asteroids::Floater(
            game.asteroidAnimation, float(std::uniform_real_distribution<double>(0, w)(random)),
            float(std::uniform_real_distribution<double>(0, h)(random)), 0);
        dynamic_cast<orvex::AnimInstance*>(floater->getOptical())
            ->skipTo(std::uint32_t(random() % 5 + 1));
        game.floaters.add(floater);
    }
    for (int n = 0; n < kFrames; ++n) {
        const double copy = screenCopy.microseconds();
        const auto start = Clock::now();
        session->runFrame(busiestHeldIn(n));
        const double frame = microsecondsSince(start);
        if (n < kCountedFrom) continue;
        run.frames.push_back(frame);
        run.ratios.push_back(frame / copy);
    }
    return true;
}

void DemoCrowdedFrame(benchmark::State& state) {
    auto screenCopy = orvex::bench::CopyYardstick::screen(16);
    CrowdedRun few, many;
    std::vector<double> manyOverFew;
    for (auto _ : state) {
        CrowdedRun fewNow, manyNow;
        if (!crowdedSession(state, 300, fewNow, screenCopy)) return;
        if (!crowdedSession(state, 3000, manyNow, screenCopy)) return;
        manyOverFew.push_back(percentile(manyNow.frames, 0.9) / percentile(fewNow.frames, 0.9));
        for (auto [from, to] : {std::pair{&fewNow, &few}, std::pair{&manyNow, &many}}) {
            to->frames.insert(to->frames.end(), from->frames.begin(), from->frames.end());
            to->ratios.insert(to->ratios.end(), from->ratios.begin(), from->ratios.end());
        }
    }
    state.counters["300_frame/memcpy_p90"] = percentile(few.ratios, 0.9);
    state.counters["3000_frame/memcpy_p90"] = percentile(many.ratios, 0.9);
    state.counters["300_frame_us_p90"] = percentile(few.frames, 0.9);
    state.counters["3000_frame_us_p90"] = percentile(many.frames, 0.9);
    state.counters["3000_frame_us_max"] = percentile(many.frames, 1.0);
    state.counters["3000/300_p90"] = percentile(manyOverFew, 0.5);  // goal <= 3
}

void DemoStartup(benchmark::State& state) {
    std::vector<double> inits;
    for (auto _ : state) {
        const auto session = startSession(state);
        if (!session) return;
        const auto start = Clock::now();
        session->init();
        const double microseconds = microsecondsSince(start);
        inits.push_back(microseconds);
        state.SetIterationTime(microseconds / 1e6);
    }
    state.counters["init_ms"] = percentile(inits, 0.5) / 1000;  // goal < 100
    state.counters["init_max_ms"] = percentile(inits, 1.0) / 1000;
}

}  // namespace

BENCHMARK(DemoFrame)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(DemoWorstFrame)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(DemoCrowdedFrame)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(DemoStartup)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
