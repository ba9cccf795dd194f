// Composed 16-bit 800 x 600 frames of three kinds of keyed content, drawn through
// drawImage: an opaque layer of 64 x 64 tiles, two keyed layers of 64 x 64 tiles and 40
// keyed 120 x 90 sprites, scrolled and scattered so that edge pieces are clipped. The
// keyed pictures are one 640 x 1320 sheet per class:
//   dense   a circle or ellipse filling each cell (78 % opaque), like asteroids and ships;
//   sparse  a small disc in one cell of ten, the rest empty (2 % opaque), like the
//           demo's front layer;
//   noise   every pixel opaque or not at random (50 %), the worst case for run tables.
// Beside the engine in every iteration, each timed once warm: SDL_BlitSurface with an RLE
// colour key on one surface per image (SDL used well), the same with rectangles of one
// RLE sheet surface (the work drawImage is given), and the bandwidth bound, one memcpy of
// as many bytes as the frame writes, and the row pieces the frame writes copied by a
// minimal loop (RowPieces: what the copying alone costs, against which the engine, SDL and
// a screen copy are each stated). For each ratio the counters give `best`, the
// engine's fastest iteration over the yardstick's fastest (the figure least disturbed by
// other work on the machine), and `med`, the median of the ratios taken per iteration.
//
// The kernels are the ones this processor dispatches to, or those ORVEX_BLIT_ISA forces
// (bench/run.sh runs the program once per setting).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "core/Display.h"
#include "graphics/Image.h"
#include "graphics/Picture.h"
#include "platform/display/blit/KernelChoice.h"
#include "platform/display/blit/OpaqueSpans.h"

namespace {

using orvex::bench::median;
using orvex::bench::minimum;
using orvex::bench::warmMicroseconds;
using orvex::platform::PixelWrite;
using orvex::platform::Surface;
constexpr int kScreenW = 800, kScreenH = 600, kTile = 64, kSpriteW = 120, kSpriteH = 90;
constexpr int kSheetW = 640, kSheetH = 1320, kSpriteTop = 640;
constexpr int kTileCells = 100, kSpriteCells = 35;  // 10 x 10 tiles; 5 x 7 sprite cells
constexpr int kEmptyTile = 99;                      // kept fully transparent in every class
constexpr std::uint16_t kKey = 0;

enum class Content { Dense, Sparse, Noise };
const char* const kContentNames[] = {"dense", "sparse", "noise"};

std::uint16_t* pixelAt(const PixelWrite& s, int x, int y) {
    return reinterpret_cast<std::uint16_t*>(s.row(y)) + x;
}

// One cell of the sheet in the class's manner.
void paintCell(const PixelWrite& s, int x0, int y0, int w, int h, Content content, bool empty,
               std::mt19937& random) {
    const bool feature = content == Content::Sparse && random() % 10 == 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Offsets from the cell's centre, scaled to the unit circle.
            const double u = (x + 0.5 - w / 2.0) / (w / 2.0), v = (y + 0.5 - h / 2.0) / (h / 2.0);
            bool opaque = false;
            switch (content) {
                case Content::Dense:
                    opaque = u * u + v * v < 1.0;
                    break;
                case Content::Sparse:
                    opaque = feature && u * u + v * v < 0.2;
                    break;
                case Content::Noise:
                    opaque = random() % 2 == 0;
                    break;
            }
            *pixelAt(s, x0 + x, y0 + y) =
                opaque && !empty ? std::uint16_t(1 + random() % 65535) : kKey;
        }
}

orvex::Picture* sheetOf(Content content) {
    auto* sheet = new orvex::Picture(kSheetW, kSheetH);
    {
        const PixelWrite s = sheet->getSurface()->write();
        std::mt19937 random(17);
        for (int y = 0; y < kSheetH; ++y) std::memset(pixelAt(s, 0, y), 0, kSheetW * 2);
        for (int i = 0; i < kTileCells; ++i)
            paintCell(s, kTile * (i % 10), kTile * (i / 10), kTile, kTile, content, i == kEmptyTile,
                      random);
        for (int i = 0; i < kSpriteCells; ++i)
            paintCell(s, kSpriteW * (i % 5), kSpriteTop + kSpriteH * (i / 5), kSpriteW, kSpriteH,
                      content, false, random);
    }
    sheet->setTransparentColour(0, 0, 0);  // black is pixel value 0 at 16 bits
    return sheet;
}

struct Placed {
    orvex::Image* image;
    int x, y;
    bool keyed;
};

// What one frame draws, and how many bytes it writes.
struct Scene {
    orvex::Picture* sheet;
    std::vector<Placed> opaqueLayer, keyed;  // keyed: two layers, then the sprites
    std::size_t bytesWritten = 0;
    orvex::Image* emptyTile = nullptr;

    Scene(Content content, orvex::Picture* opaqueTiles) : sheet(sheetOf(content)) {
        std::vector<orvex::Image*> tiles, sprites;
        for (int i = 0; i < kTileCells; ++i)
            tiles.push_back(new orvex::Image(sheet, kTile * (i % 10), kTile * (i / 10),
                                             kTile * (i % 10) + kTile, kTile * (i / 10) + kTile));
        emptyTile = tiles[kEmptyTile];
        for (int i = 0; i < kSpriteCells; ++i) {
            const int x = kSpriteW * (i % 5), y = kSpriteTop + kSpriteH * (i / 5);
            sprites.push_back(new orvex::Image(sheet, x, y, x + kSpriteW, y + kSpriteH));
        }
        std::mt19937 random(1999);
        auto layer = [&](std::vector<Placed>& out, int dx, int dy, bool isKeyed,
                         const std::vector<orvex::Image*>& from) {
            for (int y = dy; y < kScreenH; y += kTile)
                for (int x = dx; x < kScreenW; x += kTile)
                    out.push_back({from[random() % from.size()], x, y, isKeyed});
        };
        std::vector<orvex::Image*> opaque;
        for (int i = 0; i < 10; ++i)
            opaque.push_back(new orvex::Image(opaqueTiles, kTile * i, 0, kTile * i + kTile, kTile));
        layer(opaqueLayer, -17, -29, false, opaque);
        layer(keyed, -41, -7, true, tiles);
        layer(keyed, -5, -50, true, tiles);
        for (int i = 0; i < 40; ++i) {
            const int x = int(random() % unsigned(kScreenW - kSpriteW + 40)) - 20;
            const int y = int(random() % unsigned(kScreenH - kSpriteH + 40)) - 20;
            keyed.push_back({sprites[random() % sprites.size()], x, y, true});
        }
        for (const auto* list : {&opaqueLayer, &keyed})
            for (const Placed& p : *list) {
                const int w = std::min(p.x + p.image->getWidth(), kScreenW) - std::max(p.x, 0);
                const int h = std::min(p.y + p.image->getHeight(), kScreenH) - std::max(p.y, 0);
                if (w > 0 && h > 0) bytesWritten += std::size_t(w) * std::size_t(h) * 2;
            }
    }

    // The same placements with every image moved into a picture of its own, as SDL has
    // them in `SdlScene` per image: what a game that loads each sprite alone draws.
    std::vector<Placed> ownPictures() const {
        std::vector<Placed> out;
        std::vector<std::pair<const orvex::Image*, orvex::Image*>> made;
        for (const auto* list : {&opaqueLayer, &keyed})
            for (const Placed& p : *list) {
                orvex::Image* own = nullptr;
                for (const auto& m : made)
                    if (m.first == p.image) own = m.second;
                if (!own) {
                    const orvex::ImageRect& r = *p.image->rect;
                    const int w = r.right - r.left, h = r.bottom - r.top;
                    auto* picture = new orvex::Picture(w, h);
                    {
                        const PixelWrite to = picture->getSurface()->write();
                        const Surface& from = *p.image->picture->getSurface();
                        for (int y = 0; y < h; ++y)
                            std::memcpy(pixelAt(to, 0, y),
                                        from.pixels() +
                                            std::size_t(r.top + y) * std::size_t(from.pitch()) +
                                            std::size_t(r.left) * 2,
                                        std::size_t(w) * 2);
                    }
                    if (p.keyed) picture->setTransparentColour(0, 0, 0);
                    own = new orvex::Image(picture, 0, 0, w, h);
                    made.push_back({p.image, own});
                }
                out.push_back({own, p.x, p.y, p.keyed});
            }
        return out;
    }

    static void draw(const std::vector<Placed>& list) {
        for (const Placed& p : list) orvex::drawImage(p.image, p.x, p.y, 0, p.keyed, false);
    }
    void frame() const {
        draw(opaqueLayer);
        draw(keyed);
    }
};

// The yardstick of a frame: the very row pieces it writes (every clipped row of an opaque
// image, every run of a keyed row that differs from the key), found once beforehand and
// copied by a minimal loop from the same sheets into a screen buffer of its own. What the
// engine spends beyond it is bookkeeping: finding those pieces and dispatching them.
class RowPieces {
public:
    explicit RowPieces(const Scene& scene) : screen_(std::size_t(kScreenW) * kScreenH) {
        for (const auto* list : {&scene.opaqueLayer, &scene.keyed})
            for (const Placed& p : *list) add(p);
    }
    void copy() {
        std::uint16_t* screen = screen_.data();
        for (const Piece& piece : pieces_)
            std::memcpy(screen + piece.to, piece.from, std::size_t(piece.pixels) * 2);
        benchmark::ClobberMemory();
    }
    std::size_t size() const { return pieces_.size(); }

private:
    struct Piece {
        const std::uint16_t* from;
        std::uint32_t to;  // pixels from the screen's start
        std::uint32_t pixels;
    };
    void add(const Placed& p) {
        const orvex::ImageRect& r = *p.image->rect;
        const Surface& sheet = *p.image->picture->getSurface();
        const int left = std::max(p.x, 0), right = std::min(p.x + r.right - r.left, kScreenW);
        const int top = std::max(p.y, 0), bottom = std::min(p.y + r.bottom - r.top, kScreenH);
        for (int y = top; y < bottom; ++y) {
            const auto* row =
                reinterpret_cast<const std::uint16_t*>(
                    sheet.pixels() + std::size_t(r.top + y - p.y) * std::size_t(sheet.pitch())) +
                (r.left - p.x);
            for (int x = left; x < right;) {
                if (p.keyed && row[x] == kKey) {
                    ++x;
                    continue;
                }
                int end = x + 1;
                while (end < right && !(p.keyed && row[end] == kKey)) ++end;
                pieces_.push_back(
                    {row + x, std::uint32_t(y * kScreenW + x), std::uint32_t(end - x)});
                x = end;
            }
        }
    }

    std::vector<std::uint16_t> screen_;
    std::vector<Piece> pieces_;
};

// The same pixels and placements through SDL: every image in an RLE surface of its own,
// or rectangles of one RLE surface per picture.
class SdlScene {
public:
    SdlScene(const Scene& scene, bool sheets) {
        screen_ = SDL_CreateRGBSurfaceWithFormat(0, kScreenW, kScreenH, 0, SDL_PIXELFORMAT_RGB565);
        for (const auto* list : {&scene.opaqueLayer, &scene.keyed})
            for (const Placed& p : *list) blits_.push_back(blitFor(p, sheets));
    }
    ~SdlScene() {
        for (auto& made : made_) SDL_FreeSurface(made.second);
        SDL_FreeSurface(screen_);
    }
    void frame() {
        for (const Blit& b : blits_) {
            SDL_Rect to{b.x, b.y, 0, 0}, from = b.from;
            SDL_BlitSurface(b.surface, &from, screen_, &to);
        }
    }
    void drawOne(const Placed& p, int times) {
        const Blit b = blitFor(p, false);
        for (int i = 0; i < times; ++i) {
            SDL_Rect to{b.x, b.y, 0, 0}, from = b.from;
            SDL_BlitSurface(b.surface, &from, screen_, &to);
        }
    }

private:
    struct Blit {
        SDL_Surface* surface;
        SDL_Rect from;
        int x, y;
    };
    Blit blitFor(const Placed& p, bool sheets) {
        const orvex::ImageRect& r = *p.image->rect;
        const void* owner = sheets ? static_cast<const void*>(p.image->picture) : p.image;
        SDL_Surface* s = nullptr;
        for (auto& made : made_)
            if (made.first == owner) s = made.second;
        if (!s) {
            const orvex::ImageRect area = sheets
                                              ? orvex::ImageRect{0, 0, p.image->picture->getWidth(),
                                                                 p.image->picture->getHeight()}
                                              : r;
            const Surface& from = *p.image->picture->getSurface();
            const int w = area.right - area.left, h = area.bottom - area.top;
            s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 0, SDL_PIXELFORMAT_RGB565);
            for (int y = 0; y < h; ++y)
                std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch,
                            from.pixels() + std::size_t(area.top + y) * std::size_t(from.pitch()) +
                                std::size_t(area.left) * 2,
                            std::size_t(w) * 2);
            if (p.keyed) {
                SDL_SetColorKey(s, SDL_TRUE, kKey);
                SDL_SetSurfaceRLE(s, 1);
            }
            made_.push_back({owner, s});
        }
        SDL_Rect from{0, 0, r.right - r.left, r.bottom - r.top};
        if (sheets) from = SDL_Rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
        return Blit{s, from, p.x, p.y};
    }

    SDL_Surface* screen_ = nullptr;
    std::vector<Blit> blits_;
    std::vector<std::pair<const void*, SDL_Surface*>> made_;
};

orvex::Picture* opaqueTiles() {
    auto* tiles = new orvex::Picture(kTile * 10, kTile);
    std::mt19937 random(3);
    const PixelWrite s = tiles->getSurface()->write();
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile * 10; ++x)
            *pixelAt(s, x, y) = std::uint16_t(1 + random() % 65535);
    return tiles;
}

void KeyedContent(benchmark::State& state) {
    const auto content = Content(state.range(0));
    const orvex::bench::QuietDisplay display(16, kScreenW, kScreenH);
    const Scene scene(content, opaqueTiles());
    SdlScene perImage(scene, false), sheets(scene, true);
    orvex::bench::CopyYardstick boundCopy(scene.bytesWritten),
        screenCopy = orvex::bench::CopyYardstick::screen(16, kScreenW, kScreenH);
    RowPieces pieces(scene);

    std::vector<double> frameUs, sdlImageUs, sdlSheetUs, boundUs, screenUs, opaqueUs, piecesUs,
        vsImage, vsSheet, vsBound, opaqueVsScreen, vsPieces, sdlVsPieces, screenVsPieces, emptyNs,
        sdlEmptyNs, buildUs;
    const Placed empty{scene.emptyTile, 300, 200, true};
    for (auto _ : state) {
        const double frame = warmMicroseconds([&] { scene.frame(); });
        const double sdlImage = warmMicroseconds([&] { perImage.frame(); });
        const double sdlSheet = warmMicroseconds([&] { sheets.frame(); });
        const double bound = boundCopy.microseconds();
        const double screen = screenCopy.microseconds();
        const double opaque = warmMicroseconds([&] { Scene::draw(scene.opaqueLayer); });
        const double piecesCopied = warmMicroseconds([&] { pieces.copy(); });
        piecesUs.push_back(piecesCopied);
        vsPieces.push_back(frame / piecesCopied);
        sdlVsPieces.push_back(sdlImage / piecesCopied);
        screenVsPieces.push_back(screen / piecesCopied);
        frameUs.push_back(frame);
        sdlImageUs.push_back(sdlImage);
        sdlSheetUs.push_back(sdlSheet);
        boundUs.push_back(bound);
        screenUs.push_back(screen);
        opaqueUs.push_back(opaque);
        vsImage.push_back(frame / sdlImage);
        vsSheet.push_back(frame / sdlSheet);
        vsBound.push_back(frame / bound);
        opaqueVsScreen.push_back(opaque / screen);
        constexpr int kCalls = 1000;
        emptyNs.push_back(warmMicroseconds([&] {
                              for (int i = 0; i < kCalls; ++i)
                                  orvex::drawImage(empty.image, empty.x, empty.y, 0, true, false);
                          }) *
                          1000.0 / kCalls);
        sdlEmptyNs.push_back(warmMicroseconds([&] { perImage.drawOne(empty, kCalls); }) * 1000.0 /
                             kCalls);
        const Surface& sheet = *scene.sheet->getSurface();
        buildUs.push_back(warmMicroseconds([&] {
            auto table = orvex::platform::OpaqueSpans::build(sheet.pixels(), sheet.pitch(), kSheetW,
                                                             kSheetH, 2, kKey);
            benchmark::DoNotOptimize(table.get());
        }));
    }
    auto ratio = [&](const char* name, const std::vector<double>& engine,
                     const std::vector<double>& yardstick,
                     const std::vector<double>& perIteration) {
        state.counters[std::string(name) + "_best"] = minimum(engine) / minimum(yardstick);
        state.counters[std::string(name) + "_med"] = median(perIteration);
    };
    ratio("frame/sdl_rle_image", frameUs, sdlImageUs, vsImage);  // goal <= 0.7 (sparse 0.9)
    ratio("frame/sdl_rle_sheet", frameUs, sdlSheetUs, vsSheet);
    ratio("frame/bound", frameUs, boundUs, vsBound);                  // goal <= 1.4 (dense)
    ratio("opaque/screen_copy", opaqueUs, screenUs, opaqueVsScreen);  // goal <= 1.05
    ratio("frame/pieces", frameUs, piecesUs, vsPieces);               // goal <= 1.15 (dense)
    ratio("sdl_rle_image/pieces", sdlImageUs, piecesUs, sdlVsPieces);
    ratio("screen_copy/pieces", screenUs, piecesUs, screenVsPieces);
    state.counters["pieces"] = double(pieces.size());
    state.counters["pieces_us_min"] = minimum(piecesUs);
    state.counters["frame_us_min"] = minimum(frameUs);
    state.counters["empty_tile_ns_min"] = minimum(emptyNs);
    state.counters["sdl_empty_tile_ns_min"] = minimum(sdlEmptyNs);
    state.counters["sheet_table_us_min"] = minimum(buildUs);
    state.counters["sheet_table_us_med"] = median(buildUs);
    state.SetLabel(std::string(kContentNames[state.range(0)]) + ", " +
                   orvex::platform::kernels::activeInstructionSet().name);
}

// The same frames drawn back to back, as a game's loop draws them: in each iteration 20
// frames of the engine, 20 of SDL per image, 20 of the engine with every image a picture
// of its own (as SDL's are), 20 memcpys of the bytes a frame writes and 20 of the opaque
// layer beside 20 of one screen, each timed alone, so that every figure comes from a
// steady state rather than from one warm run after other work.
void KeyedContentBackToBack(benchmark::State& state) {
    const auto content = Content(state.range(0));
    const orvex::bench::QuietDisplay display(16, kScreenW, kScreenH);
    const Scene scene(content, opaqueTiles());
    SdlScene perImage(scene, false);
    std::vector<std::uint8_t> boundFrom(scene.bytesWritten, 1), boundTo(boundFrom.size()),
        screenFrom(std::size_t(kScreenW) * kScreenH * 2, 1), screenTo(screenFrom.size());
    auto copy = [](std::vector<std::uint8_t>& to, const std::vector<std::uint8_t>& from) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
    };
    constexpr int kRun = 20;
    auto run = [](auto body) {
        std::vector<double> us;
        for (int i = 0; i < kRun; ++i) {
            const auto start = orvex::bench::Clock::now();
            body();
            us.push_back(orvex::bench::microsecondsSince(start));
        }
        return us;
    };
    const std::vector<Placed> ownPictures = scene.ownPictures();
    RowPieces pieces(scene);
    std::vector<double> frameMin, sdlMin, boundMin, opaqueMin, screenMin, ownMin, piecesMin, vsSdl,
        vsBound, vsScreen, ownVsSdl, vsPieces, sdlVsPieces;
    for (auto _ : state) {
        const auto frame = run([&] { scene.frame(); });
        const auto sdl = run([&] { perImage.frame(); });
        const auto own = run([&] { Scene::draw(ownPictures); });
        const auto bound = run([&] { copy(boundTo, boundFrom); });
        const auto opaque = run([&] { Scene::draw(scene.opaqueLayer); });
        const auto screen = run([&] { copy(screenTo, screenFrom); });
        const auto piecesCopied = run([&] { pieces.copy(); });
        piecesMin.push_back(minimum(piecesCopied));
        vsPieces.push_back(median(frame) / median(piecesCopied));
        sdlVsPieces.push_back(median(sdl) / median(piecesCopied));
        frameMin.push_back(minimum(frame));
        sdlMin.push_back(minimum(sdl));
        boundMin.push_back(minimum(bound));
        opaqueMin.push_back(minimum(opaque));
        screenMin.push_back(minimum(screen));
        vsSdl.push_back(median(frame) / median(sdl));
        vsBound.push_back(median(frame) / median(bound));
        vsScreen.push_back(median(opaque) / median(screen));
        ownMin.push_back(minimum(own));
        ownVsSdl.push_back(median(own) / median(sdl));
    }
    state.counters["frame/sdl_rle_image_best"] = minimum(frameMin) / minimum(sdlMin);
    state.counters["frame/sdl_rle_image_med"] = median(vsSdl);
    state.counters["frame/bound_best"] = minimum(frameMin) / minimum(boundMin);
    state.counters["frame/bound_med"] = median(vsBound);
    state.counters["opaque/screen_copy_best"] = minimum(opaqueMin) / minimum(screenMin);
    state.counters["opaque/screen_copy_med"] = median(vsScreen);
    state.counters["own_pictures/sdl_rle_image_best"] = minimum(ownMin) / minimum(sdlMin);
    state.counters["own_pictures/sdl_rle_image_med"] = median(ownVsSdl);
    state.counters["frame/pieces_best"] = minimum(frameMin) / minimum(piecesMin);
    state.counters["frame/pieces_med"] = median(vsPieces);
    state.counters["sdl_rle_image/pieces_best"] = minimum(sdlMin) / minimum(piecesMin);
    state.counters["sdl_rle_image/pieces_med"] = median(sdlVsPieces);
    state.counters["frame_us_min"] = minimum(frameMin);
    state.SetLabel(std::string(kContentNames[state.range(0)]) + ", " +
                   orvex::platform::kernels::activeInstructionSet().name);
}

}  // namespace

BENCHMARK(KeyedContent)
    ->ArgName("content")
    ->DenseRange(0, 2)
    ->Iterations(60)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(KeyedContentBackToBack)
    ->ArgName("content")
    ->DenseRange(0, 2)
    ->Iterations(10)
    ->Unit(benchmark::kMicrosecond);
