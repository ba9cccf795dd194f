// One demo frame's drawing on an 800 x 600 screen, at 8, 16 and 32 bits: three layers of
// 64 x 64 tiles (one opaque, two keyed, scrolled so the edge tiles are clipped) and 40
// keyed sprites (a 120 x 90 ship, 30 asteroids of 79 x 59, four 64 x 64 sparkles, five
// 32 x 32 flames), all through drawImage, with the demo's own pictures. Beside it in the
// same iteration: a memcpy of the whole screen, and SDL_BlitSurface of the same pixels
// and placements, colour-keyed, with and without RLE: either each image copied into an
// SDL surface of its own (SDL at its best), or rectangles of one SDL surface per picture
// (the very work drawImage does: RLE then has to walk past the rows above each rectangle).
// Every iteration times each of them once, warm; the counters are medians and ratios.
// And the demo's opaque back layer as a MapWorld (20 x 15 of the starfield's tiles, wrapping
// across), scrolled 3 pixels across and 2 down a frame: drawn from its composed ring and
// cell by cell, 16 frames in a row each (so the frames that compose the cells scrolling in
// are among them), per frame against the screen copy.
//
// Argument: bits per pixel. The kernels are the dispatched ones, or those ORVEX_BLIT_ISA
// forces (bench/run.sh runs the program once per setting).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "core/Display.h"
#include "graphics/BitmapLoading.h"
#include "graphics/Image.h"
#include "graphics/Picture.h"
#include "platform/display/blit/KernelChoice.h"
#include "world/MapLayout.h"
#include "world/MapWorld.h"

namespace {

using orvex::bench::median;
using orvex::bench::warmMicroseconds;
constexpr int kScreenW = 800, kScreenH = 600, kTile = 64;

struct Placed {
    orvex::Image* image;
    int x, y;
    bool keyed;
};

// The demo's pictures cut as the demo cuts them, placed as one frame shows them.
struct DemoScene {
    std::vector<orvex::Image*> tiles;  // the six blocks
    std::vector<Placed> opaqueLayer, keyedLayers, sprites;

    DemoScene() {
        orvex::setPaletteFromBitmap("Asteroids.bmp");
        auto load = [](const char* name) {
            auto* p = new orvex::Picture(name);
            p->setTransparentColour(0, 0, 0);
            return p;
        };
        orvex::Picture* blocks = load("RainBlocks.bmp");
        orvex::Picture* asteroids = load("Asteroids.bmp");
        orvex::Picture* ship = load("VornShip.bmp");
        orvex::Picture* sparkle = load("Sparkle64.bmp");
        orvex::Picture* flamer = load("Flamer.bmp");
        for (int i = 0; i < 6; ++i)
            tiles.push_back(new orvex::Image(blocks, 64 * i, 0, 64 * i + 64, 64));

        std::mt19937 random(1999);
        auto layer = [&](std::vector<Placed>& out, int dx, int dy, int firstTile, bool keyed,
                         int rareOneIn) {
            for (int y = dy; y < kScreenH; y += kTile)
                for (int x = dx; x < kScreenW; x += kTile) {
                    const int tile =
                        firstTile +
                        (rareOneIn ? int(random() % unsigned(rareOneIn) == 0) : int(random() % 2));
                    out.push_back({tiles[std::size_t(tile)], x, y, keyed});
                }
        };
        layer(opaqueLayer, -17, -29, 0, false, 0);  // starfield
        layer(keyedLayers, -41, -7, 2, true, 0);    // structures
        layer(keyedLayers, -5, -50, 4, true, 10);   // mostly empty, a feature one cell in ten

        auto place = [&](orvex::Image* image) {
            const int w = image->getWidth(), h = image->getHeight();
            const int x =
                int(random() % unsigned(kScreenW - w + 40)) - 20;  // some cut at the edges
            const int y = int(random() % unsigned(kScreenH - h + 40)) - 20;
            sprites.push_back({image, x, y, true});
        };
        place(new orvex::Image(ship, 0, 0, 120, 90));
        for (int i = 0; i < 30; ++i) {
            const int cell = i % 25;
            place(new orvex::Image(asteroids, 81 * (cell % 10), 61 * (cell / 10),
                                   81 * (cell % 10) + 79, 61 * (cell / 10) + 59));
        }
        for (int i = 0; i < 4; ++i) place(new orvex::Image(sparkle, 64 * i, 0, 64 * i + 64, 64));
        for (int i = 0; i < 5; ++i) place(new orvex::Image(flamer, 32 * i, 0, 32 * i + 32, 32));
    }

    static void draw(const std::vector<Placed>& list) {
        for (const Placed& p : list) orvex::drawImage(p.image, p.x, p.y, 0, p.keyed, false);
    }
    void frame() const {
        draw(opaqueLayer);
        draw(keyedLayers);
        draw(sprites);
    }
};

// The demo's back layer, scrolled as a ship drifting diagonally scrolls it.
class ScrolledLayer {
public:
    // tile: 64 (the demo's blocks) or 32 (the top-left quarter of each, twice the columns
    // and rows: the same pixels across).
    ScrolledLayer(const DemoScene& scene, bool composed, int tile)
        : tile_(tile), layout_(std::uint32_t(20 * kTile / tile), std::uint32_t(15 * kTile / tile)) {
        for (int i = 0; i < 2; ++i) {
            orvex::Image* image = scene.tiles[std::size_t(i)];
            if (tile != kTile)
                image = new orvex::Image(image->getPicture(), kTile * i, 0, kTile * i + tile, tile);
            blocks_.push_back(std::make_unique<orvex::Block>(image));
            table_.setBlock(std::uint32_t(i), blocks_.back().get());
        }
        std::mt19937 random(2027);
        const int columns = 20 * kTile / tile, rows = 15 * kTile / tile;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x)
                layout_.setBlock(
                    x, y,
                    x == 0 || y == 0 || x == columns - 1 || y == rows - 1 ? 0 : int(random() % 2));
        world_.setBlockSize(std::uint32_t(tile), std::uint32_t(tile));
        world_.setWrap(true, false);
        world_.enableDirectOffsetControl();
        world_.composing =
            composed ? orvex::MapWorld::Composing::Always : orvex::MapWorld::Composing::Never;
    }
    // Frames in a row, each a step further.
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            x_ = (x_ + 3) % (20 * kTile);
            y_ += down_ ? 2 : -2;
            if (y_ <= 0 || y_ >= 15 * kTile - kScreenH - 2) down_ = !down_;
            world_.setBackgroundOffsetX(float(x_));
            world_.setBackgroundOffsetY(float(y_));
            world_.draw();
        }
    }

private:
    int tile_;
    orvex::MapLayout layout_;
    orvex::BlockTable table_{2};
    std::vector<std::unique_ptr<orvex::Block>> blocks_;
    orvex::MapWorld world_{&table_, &layout_};
    int x_ = 0, y_ = 100;
    bool down_ = true;
};

// The same pixels and placements for SDL.
class SdlScene {
public:
    SdlScene(const DemoScene& scene, orvex::platform::PixelFormat format, bool rle, bool sheets)
        : sheets_(sheets) {
        const Uint32 sdlFormat =
            format == orvex::platform::PixelFormat::Indexed8 ? SDL_PIXELFORMAT_INDEX8
            : format == orvex::platform::PixelFormat::Rgb565 ? SDL_PIXELFORMAT_RGB565
                                                             : SDL_PIXELFORMAT_RGB888;
        screen_ = SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 0, sdlFormat);
        if (screen_->format->palette)
            palette_ = screen_->format->palette;  // one palette for all: plain copies
        for (const auto* list : {&scene.opaqueLayer, &scene.keyedLayers, &scene.sprites})
            for (const Placed& p : *list) {
                SDL_Surface* s = surfaceFor(p, sdlFormat, rle);
                SDL_Rect from{0, 0, s->w, s->h};
                if (sheets) {
                    const orvex::ImageRect& r = *p.image->rect;
                    from = SDL_Rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
                }
                (list == &scene.opaqueLayer ? opaque_ : keyed_).push_back({s, from, p.x, p.y});
            }
    }
    ~SdlScene() {
        for (auto& entry : made_) SDL_FreeSurface(entry.second);
        SDL_FreeSurface(screen_);
    }
    void frame() {
        for (auto* list : {&opaque_, &keyed_})
            for (const Blit& b : *list) {
                SDL_Rect to{b.x, b.y, 0, 0};
                SDL_Rect from = b.from;
                SDL_BlitSurface(b.surface, &from, screen_, &to);
            }
    }

private:
    struct Blit {
        SDL_Surface* surface;
        SDL_Rect from;
        int x, y;
    };
    SDL_Surface* surfaceFor(const Placed& p, Uint32 sdlFormat, bool rle) {
        const void* owner = sheets_ ? static_cast<const void*>(p.image->picture) : p.image;
        for (auto& entry : made_)
            if (entry.first == owner) return entry.second;
        orvex::ImageRect r = *p.image->rect;
        if (sheets_)
            r = orvex::ImageRect{0, 0, p.image->picture->getWidth(), p.image->picture->getHeight()};
        orvex::platform::Surface* from = p.image->picture->getSurface();
        const int w = r.right - r.left, h = r.bottom - r.top, bpp = bytesPerPixel(from->format());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 0, sdlFormat);
        if (palette_) SDL_SetSurfacePalette(s, palette_);
        for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch,
                        from->pixels() + std::size_t(r.top + y) * std::size_t(from->pitch()) +
                            std::size_t(r.left * bpp),
                        std::size_t(w * bpp));
        if (p.keyed) {
            SDL_SetColorKey(s, SDL_TRUE, p.image->picture->getColourKey().low);
            if (rle) SDL_SetSurfaceRLE(s, 1);
        }
        made_.push_back({owner, s});
        return s;
    }

    bool sheets_;
    SDL_Surface* screen_ = nullptr;
    SDL_Palette* palette_ = nullptr;
    std::vector<Blit> opaque_, keyed_;
    std::vector<std::pair<const void*, SDL_Surface*>> made_;
};

void Composition(benchmark::State& state) {
    const int bits = int(state.range(0));
    if (!orvex::bench::enterDemoFolder(state)) return;
    const orvex::bench::QuietDisplay display(bits, kScreenW, kScreenH);
    const DemoScene scene;
    const auto format = orvex::backBuffer->format();
    SdlScene sdlKeyed(scene, format, false, false), sdlRle(scene, format, true, false),
        sdlRleSheets(scene, format, true, true);
    auto screenCopy = orvex::bench::CopyYardstick::screen(bits, kScreenW, kScreenH);
    ScrolledLayer composedLayer(scene, true, kTile), cellLayer(scene, false, kTile),
        composedSmall(scene, true, kTile / 2), cellSmall(scene, false, kTile / 2);
    constexpr int kLayerFrames = 16;

    std::vector<double> copy, frame, opaque, keyedLayers, sprites, sdlKey, sdlRleFrame,
        sdlRleSheetFrame, composed, cells, composedVsCopy, cellsVsCopy, composed32, cells32;
    for (auto _ : state) {
        copy.push_back(screenCopy.microseconds());
        composed.push_back(warmMicroseconds([&] { composedLayer.frames(kLayerFrames); }) /
                           kLayerFrames);
        cells.push_back(warmMicroseconds([&] { cellLayer.frames(kLayerFrames); }) / kLayerFrames);
        composedVsCopy.push_back(composed.back() / copy.back());
        cellsVsCopy.push_back(cells.back() / copy.back());
        composed32.push_back(warmMicroseconds([&] { composedSmall.frames(kLayerFrames); }) /
                             kLayerFrames / copy.back());
        cells32.push_back(warmMicroseconds([&] { cellSmall.frames(kLayerFrames); }) / kLayerFrames /
                          copy.back());
        frame.push_back(warmMicroseconds([&] { scene.frame(); }));
        opaque.push_back(warmMicroseconds([&] { DemoScene::draw(scene.opaqueLayer); }));
        keyedLayers.push_back(warmMicroseconds([&] { DemoScene::draw(scene.keyedLayers); }));
        sprites.push_back(warmMicroseconds([&] { DemoScene::draw(scene.sprites); }));
        sdlRleFrame.push_back(warmMicroseconds([&] { sdlRle.frame(); }));
        sdlRleSheetFrame.push_back(warmMicroseconds([&] { sdlRleSheets.frame(); }));
        sdlKey.push_back(warmMicroseconds([&] { sdlKeyed.frame(); }));
    }
    const double m = median(copy), f = median(frame), rle = median(sdlRleFrame);
    state.counters["memcpy_us"] = m;
    state.counters["frame_us"] = f;
    state.counters["sdl_rle_us"] = rle;
    state.counters["sdl_key_us"] = median(sdlKey);
    state.counters["frame/memcpy"] = f / m;                // goal <= 3.5
    state.counters["frame/sdl_rle"] = f / rle;             // goal <= 0.5
    state.counters["opaque/memcpy"] = median(opaque) / m;  // goal <= 1.2
    state.counters["keyed2/memcpy"] = median(keyedLayers) / m;
    state.counters["sprites/memcpy"] = median(sprites) / m;
    state.counters["sdl_rle/memcpy"] = rle / m;
    state.counters["sdl_key/memcpy"] = median(sdlKey) / m;
    state.counters["frame/sdl_rle_sheets"] = f / median(sdlRleSheetFrame);  // the same rectangles
    const double fastestCopy = *std::min_element(copy.begin(), copy.end());
    state.counters["layer_composed/memcpy_med"] = median(composedVsCopy);  // goal <= 1.05
    state.counters["layer_composed/memcpy_best"] =
        *std::min_element(composed.begin(), composed.end()) / fastestCopy;
    state.counters["layer_cells/memcpy_med"] = median(cellsVsCopy);
    state.counters["layer_cells/memcpy_best"] =
        *std::min_element(cells.begin(), cells.end()) / fastestCopy;
    state.counters["layer32_composed/memcpy_med"] = median(composed32);
    state.counters["layer32_cells/memcpy_med"] = median(cells32);
    state.SetLabel(std::to_string(bits) + "-bit " +
                   orvex::platform::kernels::activeInstructionSet().name);
}

}  // namespace

BENCHMARK(Composition)
    ->ArgName("bits")
    ->Args({16})
    ->Args({8})
    ->Args({32})
    ->Iterations(60)
    ->Unit(benchmark::kMicrosecond);
