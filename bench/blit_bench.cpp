// The blitter on one 800 x 600 RGB565 frame's worth of work: a full layer of opaque
// 32 x 32 tiles, two keyed layers, 30 keyed 64 x 64 asteroids and a 120 x 90 ship. Each is
// compared with a memcpy of the whole screen and with SDL_BlitSurface on the same data,
// colour-keyed with and without RLE acceleration. The last entry prints the ratios.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"

using namespace orvex::platform;

namespace {

constexpr int kScreenW = 800, kScreenH = 600, kTile = 32, kSheetTiles = 8;
constexpr std::uint16_t kKey = 0;   // black, as the demo's pictures use

// x and y are the top left corner on the screen. The right and bottom edges of src are exclusive,
// so its size is a plain difference.
struct Placement {
    int x, y;
    Rect src;
};

// Nanoseconds per iteration of each finished benchmark, for the summary.
std::map<std::string, double>& timings() {
    // A local static, so it is built on first use and then shared by every benchmark in the run.
    static std::map<std::string, double> t;
    return t;
}

// Must hold the benchmark's one loop over state. The library may call a benchmark several times
// while it settles on an iteration count; each call overwrites the entry under name, so the last
// one stands. The names are the keys Summary looks up.
template <class Body>
void timed(benchmark::State& state, const char* name, Body body) {
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) body();
    const auto ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    if (state.iterations() > 0) timings()[name] = ns / double(state.iterations());
}

// Pixels of a sheet: opaque noise, or blobs of colour on the key (about half transparent).
void paint(std::uint8_t* pixels, int pitch, int w, int h, bool keyed, std::uint32_t seed) {
    // A fixed seed gives the same pixels on each call, which is how the Orvex and SDL sheets come
    // to match: both sets use seeds 1, 2 and 3.
    std::mt19937 random(seed);
    for (int y = 0; y < h; ++y) {
        // pitch counts bytes, so the row is found on the byte pointer before the cast to 16-bit
        // pixels.
        auto* row = reinterpret_cast<std::uint16_t*>(pixels + std::size_t(y) * std::size_t(pitch));
        for (int x = 0; x < w; ++x) {
            // Offsets from the centre of a 64 x 64 cell, each from -32 to 31. A disc of radius 26
            // covers about 2124 of the cell's 4096 pixels, or 52 %.
            const int cx = x % 64 - 32, cy = y % 64 - 32;
            const bool solid = !keyed || cx * cx + cy * cy < 26 * 26;
            // Setting the lowest bit keeps a solid pixel from ever being 0, which would make it
            // equal to the key and turn it transparent.
            row[x] = solid ? std::uint16_t(random() | 1) : kKey;
        }
    }
}

struct Scene {
    std::vector<Placement> tiles;     // one full layer
    std::vector<Placement> sprites;   // asteroids and the ship
    Scene() {
        // The seed is fixed, so each run of the program draws the same tiles in the same places.
        std::mt19937 random(11);
        for (int ty = 0; ty < kScreenH; ty += kTile)
            for (int tx = 0; tx < kScreenW; tx += kTile) {
                // For example, t = 13 is column 5, row 1 of the sheet: left 160, top 32.
                const int t = int(random() % (kSheetTiles * kSheetTiles));
                // The last row starts at 576 and keeps 24 of its 32 lines, so no placement reaches
                // below the screen and neither library has to clip.
                const int h = std::min(kTile, kScreenH - ty);
                const int left = (t % kSheetTiles) * kTile, top = (t / kSheetTiles) * kTile;
                tiles.push_back({tx, ty, {left, top, left + kTile, top + h}});
            }
        // x stays at or below 735, so a 64 pixel sprite ends inside the screen. The sources cycle
        // through the four cells of the sheet's top row.
        for (int i = 0; i < 30; ++i)
            sprites.push_back({int(random() % (kScreenW - 64)), int(random() % (kScreenH - 64)), {(i % 4) * 64, 0, (i % 4) * 64 + 64, 64}});
        sprites.push_back({340, 255, {0, 64, 120, 154}});
    }
};

const Scene& scene() {
    static const Scene s;
    return s;
}

// ---- Orvex surfaces ----
struct OrvexSet {
    Surface* screen = nullptr;
    Surface* opaqueSheet = nullptr;
    Surface* keyedSheet = nullptr;
    Surface* sprites = nullptr;
    OrvexSet() {
        createSurfaceWithFormat(kScreenW, kScreenH, PixelFormat::Rgb565, &screen);
        createSurfaceWithFormat(kTile * kSheetTiles, kTile * kSheetTiles, PixelFormat::Rgb565, &opaqueSheet);
        createSurfaceWithFormat(kTile * kSheetTiles, kTile * kSheetTiles, PixelFormat::Rgb565, &keyedSheet);
        createSurfaceWithFormat(256, 160, PixelFormat::Rgb565, &sprites);
        paint(opaqueSheet->pixels(), opaqueSheet->pitch(), opaqueSheet->width(), opaqueSheet->height(), false, 1);
        paint(keyedSheet->pixels(), keyedSheet->pitch(), keyedSheet->width(), keyedSheet->height(), true, 2);
        paint(sprites->pixels(), sprites->pitch(), sprites->width(), sprites->height(), true, 3);
        // Both ends of the key range are the same, so one pixel value alone is transparent.
        const ColorKey key{kKey, kKey};
        keyedSheet->setColorKey(kColorKeySrcBlt, &key);
        sprites->setColorKey(kColorKeySrcBlt, &key);
    }
    ~OrvexSet() {
        for (Surface* s : {screen, opaqueSheet, keyedSheet, sprites}) s->release();
    }
    void layer(Surface* sheet, std::uint32_t flags) {
        for (const Placement& p : scene().tiles) screen->bltFast(p.x, p.y, sheet, &p.src, flags);
    }
    void drawSprites() {
        for (const Placement& p : scene().sprites) screen->bltFast(p.x, p.y, sprites, &p.src, kBltFastSrcColorKey | kBltFastWait);
    }
    // 475 tiles in each of three layers and 31 sprites make 1456 blits. SdlSet::frame must keep
    // the same steps, or the frame ratios compare different work.
    void frame() {
        layer(opaqueSheet, kBltFastWait);
        layer(keyedSheet, kBltFastSrcColorKey | kBltFastWait);
        layer(keyedSheet, kBltFastSrcColorKey | kBltFastWait);
        drawSprites();
    }
};

// ---- SDL surfaces with the same pixels ----
struct SdlSet {
    SDL_Surface* screen;
    SDL_Surface* opaqueSheet;
    SDL_Surface* keyedSheet;
    SDL_Surface* sprites;
    // The pixels are painted before RLE is requested, because SDL requires an RLE surface to be
    // locked before its pixels are touched directly.
    SDL_Surface* make(int w, int h, bool keyed, std::uint32_t seed, bool rle) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 16, SDL_PIXELFORMAT_RGB565);
        paint(static_cast<std::uint8_t*>(s->pixels), s->pitch, w, h, keyed, seed);
        if (keyed) SDL_SetColorKey(s, SDL_TRUE, kKey);
        if (rle) SDL_SetSurfaceRLE(s, 1);
        return s;
    }
    explicit SdlSet(bool rle) {
        screen = SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 16, SDL_PIXELFORMAT_RGB565);
        // The opaque sheet has no key and stays without RLE in both variants.
        opaqueSheet = make(kTile * kSheetTiles, kTile * kSheetTiles, false, 1, false);
        keyedSheet = make(kTile * kSheetTiles, kTile * kSheetTiles, true, 2, rle);
        sprites = make(256, 160, true, 3, rle);
    }
    ~SdlSet() {
        for (SDL_Surface* s : {screen, opaqueSheet, keyedSheet, sprites}) SDL_FreeSurface(s);
    }
    // Turns edges into a size: the ship's {0, 64, 120, 154} becomes 120 x 90 at (0, 64).
    static SDL_Rect rect(const Rect& r) { return SDL_Rect{r.left, r.top, r.right - r.left, r.bottom - r.top}; }
    void blit(SDL_Surface* from, const Placement& p) {
        // Both rectangles are made afresh for each blit, since SDL writes the clipped result back
        // into dst. It takes the size from src and ignores the zeros in dst.
        SDL_Rect src = rect(p.src), dst{p.x, p.y, 0, 0};
        SDL_BlitSurface(from, &src, screen, &dst);
    }
    void layer(SDL_Surface* sheet) {
        for (const Placement& p : scene().tiles) blit(sheet, p);
    }
    void drawSprites() {
        for (const Placement& p : scene().sprites) blit(sprites, p);
    }
    void frame() {
        layer(opaqueSheet);
        layer(keyedSheet);
        layer(keyedSheet);
        drawSprites();
    }
};

void MemcpyScreen(benchmark::State& state) {
    // 800 x 600 x 2 = 960000 bytes. Both buffers are filled here, so their memory is already
    // touched when timing starts.
    std::vector<std::uint8_t> a(kScreenW * kScreenH * 2, 1), b(a.size());
    timed(state, "memcpy", [&] {
        std::memcpy(b.data(), a.data(), a.size());
        // Makes the compiler treat the copied bytes as used, so it cannot drop the memcpy.
        benchmark::ClobberMemory();
    });
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(a.size()));
}

void OrvexTileLayerUnkeyed(benchmark::State& state) {
    // The set is built before timed starts its clock, so creating and painting surfaces is not
    // counted.
    OrvexSet set;
    timed(state, "orvex_tiles", [&] { set.layer(set.opaqueSheet, kBltFastWait); });
}
void OrvexTileLayerKeyed(benchmark::State& state) {
    OrvexSet set;
    timed(state, "orvex_tiles_keyed", [&] { set.layer(set.keyedSheet, kBltFastSrcColorKey | kBltFastWait); });
}
void OrvexSpritesKeyed(benchmark::State& state) {
    OrvexSet set;
    timed(state, "orvex_sprites", [&] { set.drawSprites(); });
}
void OrvexFrame(benchmark::State& state) {
    OrvexSet set;
    timed(state, "orvex_frame", [&] { set.frame(); });
}

void SdlTileLayerKeyed(benchmark::State& state) {
    // The argument selects RLE and also the name the time is stored under, so the two variants do
    // not overwrite each other.
    SdlSet set(state.range(0) != 0);
    timed(state, state.range(0) ? "sdl_rle_tiles_keyed" : "sdl_tiles_keyed", [&] { set.layer(set.keyedSheet); });
}
void SdlSpritesKeyed(benchmark::State& state) {
    SdlSet set(state.range(0) != 0);
    timed(state, state.range(0) ? "sdl_rle_sprites" : "sdl_sprites", [&] { set.drawSprites(); });
}
void SdlFrame(benchmark::State& state) {
    SdlSet set(state.range(0) != 0);
    timed(state, state.range(0) ? "sdl_rle_frame" : "sdl_frame", [&] { set.frame(); });
}

// Ratios of the runs above: > 1 means Orvex is faster than the other.
void Summary(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(timings().size());
    // A benchmark that has not run, for instance because a filter left it out, reads as 0, and any
    // ratio with it comes out as 0 instead of dividing by zero.
    auto t = [](const char* name) {
        const auto it = timings().find(name);
        return it == timings().end() ? 0.0 : it->second;
    };
    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    // This counter and the next read the other way round, with Orvex's own time on top: a frame of
    // 300 us against a memcpy of 100 us gives 3, and lower is better.
    state.counters["frame_per_memcpy"] = ratio(t("orvex_frame"), t("memcpy"));
    state.counters["keyed_per_unkeyed"] = ratio(t("orvex_tiles_keyed"), t("orvex_tiles"));
    state.counters["sdl_key_vs_orvex_tiles"] = ratio(t("sdl_tiles_keyed"), t("orvex_tiles_keyed"));
    state.counters["sdl_rle_vs_orvex_tiles"] = ratio(t("sdl_rle_tiles_keyed"), t("orvex_tiles_keyed"));
    state.counters["sdl_key_vs_orvex_sprites"] = ratio(t("sdl_sprites"), t("orvex_sprites"));
    state.counters["sdl_rle_vs_orvex_sprites"] = ratio(t("sdl_rle_sprites"), t("orvex_sprites"));
    state.counters["sdl_key_vs_orvex_frame"] = ratio(t("sdl_frame"), t("orvex_frame"));
    state.counters["sdl_rle_vs_orvex_frame"] = ratio(t("sdl_rle_frame"), t("orvex_frame"));
}

}  // namespace

BENCHMARK(MemcpyScreen);
BENCHMARK(OrvexTileLayerUnkeyed);
BENCHMARK(OrvexTileLayerKeyed);
BENCHMARK(OrvexSpritesKeyed);
BENCHMARK(OrvexFrame);
BENCHMARK(SdlTileLayerKeyed)->ArgName("rle")->Arg(0)->Arg(1);
BENCHMARK(SdlSpritesKeyed)->ArgName("rle")->Arg(0)->Arg(1);
BENCHMARK(SdlFrame)->ArgName("rle")->Arg(0)->Arg(1);
// Stays last, because benchmarks run in the order they are registered and this one reads the times
// the others stored. One iteration is enough, as its loop measures nothing of interest.
BENCHMARK(Summary)->Iterations(1);
