// Every public way to write a surface's pixels (or to change what they are read against),
// each followed by source-keyed blits from the surface that must give exactly what a plain
// per-pixel loop gives. Before each write the surface's span table is built and every
// rectangle read below is kept with its rows and packed pixels, so a write the table did
// not hear of would make those blits draw what the surface used to hold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/display/PartialPixels.h"
#include "platform/display/SurfaceImpl.h"
#include "platform/drawing/Shapes.h"
#include "support/BmpWriter.h"
#include "support/HeadlessPlatform.h"
#include "support/SourceOver.h"
#include "support/SurfaceHelpers.h"

namespace orvex::platform::testing {
namespace {

using orvex::testing::BmpImage;
using orvex::testing::encodeBmp;
using orvex::testing::makeSurface;
using orvex::testing::rawPixel;
using orvex::testing::rawPixels;
using orvex::testing::SurfacePtr;

constexpr std::uint32_t kKey = 0x21, kOtherKey = 0x42, kDestKey = 0x17;
constexpr std::int32_t kW = 160, kH = 96;

// Fully transparent bands, unbroken opaque runs across a column-block edge, and noise: rows
// of every kind the table tells apart. Opaque values are below 256, so every format holds
// them, and some equal kOtherKey.
void paint(Surface& s, std::uint32_t seed) {
    std::mt19937 random(seed);
    const PixelWrite write = s.write();
    const std::size_t bpp = std::size_t(bytesPerPixel(s.format()));
    for (std::int32_t y = 0; y < kH; ++y)
        for (std::int32_t x = 0; x < kW; ++x) {
            const bool opaque = y % 16 < 4 ? false : x >= 56 && x < 90 ? true : random() % 3 == 0;
            std::uint32_t value = opaque ? 1 + random() % 200 : kKey;
            if (opaque && value == kKey) ++value;
            std::memcpy(write.row(y) + std::size_t(x) * bpp, &value, bpp);
        }
}

// Tiles covering the picture, a rectangle off the column blocks and the whole picture.
std::vector<Rect> readRectangles() {
    std::vector<Rect> out;
    for (std::int32_t y = 0; y < kH; y += 32)
        for (std::int32_t x = 0; x < kW; x += 32) out.push_back(Rect{x, y, x + 32, y + 32});
    out.push_back(Rect{37, 21, 101, 85});
    out.push_back(Rect{0, 0, kW, kH});
    return out;
}

const std::uint32_t kModes[] = {kBltFastSrcColorKey, kBltFastSrcColorKey | kBltFastDestColorKey};

// A target of the picture's size with its destination key in a third of its pixels.
SurfacePtr target(PixelFormat f) {
    SurfacePtr t = makeSurface(kW, kH, f);
    std::mt19937 random(11);
    const PixelWrite write = t->write();
    const std::size_t bpp = std::size_t(bytesPerPixel(f));
    for (std::int32_t y = 0; y < kH; ++y)
        for (std::int32_t x = 0; x < kW; ++x) {
            const std::uint32_t value = random() % 3 == 0 ? kDestKey : 210 + random() % 40;
            std::memcpy(write.row(y) + std::size_t(x) * bpp, &value, bpp);
        }
    const ColorKey key{kDestKey, kDestKey};
    EXPECT_EQ(t->setColorKey(kColorKeyDestBlt, &key), kOk);
    return t;
}

// What a keyed blit of r from src to the top-left of a target holding `before` must leave,
// pixel by pixel, from the source's pixels and key as they are now.
std::vector<std::uint32_t> reference(const Surface& src, std::vector<std::uint32_t> before,
                                     const Rect& r, std::uint32_t flags) {
    ColorKey key;
    EXPECT_EQ(src.getColorKey(kColorKeySrcBlt, &key), kOk);
    std::vector<std::uint32_t> out = std::move(before);
    for (std::int32_t y = r.top; y < r.bottom; ++y)
        for (std::int32_t x = r.left; x < r.right; ++x) {
            std::uint32_t& d = out[std::size_t(y - r.top) * kW + std::size_t(x - r.left)];
            const std::uint32_t s = rawPixel(src, x, y);
            if (s != key.low && (!(flags & kBltFastDestColorKey) || d == kDestKey)) d = s;
        }
    return out;
}

// The surface as a source-keyed blit sees it: its pixels, with those equal to its source key
// as ~0 (no format holds that value).
std::vector<std::uint32_t> keyedView(const Surface& s) {
    ColorKey key;
    EXPECT_EQ(s.getColorKey(kColorKeySrcBlt, &key), kOk);
    std::vector<std::uint32_t> out = rawPixels(s);
    for (std::uint32_t& p : out)
        if (p == key.low) p = ~0u;
    return out;
}

// Source-keyed blits of every rectangle, in both modes, four times each (so that a table
// dropped by the write is built again, and its rectangles kept and packed again).
void expectKeyedBlitsMatchTheReference(Surface& s, const std::string& when) {
    const Surface& source = s;
    const SurfacePtr fresh = target(s.format()), dst = target(s.format());
    const Surface& drawn = *dst;
    const std::vector<std::uint32_t> freshPixels = rawPixels(*fresh);
    for (const Rect& r : readRectangles())
        for (std::uint32_t flags : kModes) {
            const auto want = reference(source, freshPixels, r, flags);
            for (int i = 0; i < 4; ++i) {
                ASSERT_EQ(dst->bltFast(0, 0, fresh.get(), nullptr, 0), kOk);
                ASSERT_EQ(dst->bltFast(0, 0, &s, &r, flags), kOk);
                ASSERT_EQ(rawPixels(drawn), want)
                    << when << ": rectangle " << r.left << "," << r.top << " " << r.right << ","
                    << r.bottom << ", flags " << flags << ", blit " << i;
            }
        }
}

// What a write may use: the display it was made on, the surface written (the back buffer)
// and a folder for files.
struct Scene {
    OpenDisplay& display;
    Surface& surface;
    TempFolder& folder;
};

// A small keyed surface of the format of `like`, every pixel one value (with keyHoles, the
// key in every third).
SurfacePtr patch(const Surface& like, std::int32_t w, std::int32_t h, std::uint32_t value,
                 bool keyHoles = false) {
    SurfacePtr p = makeSurface(w, h, like.format());
    {
        const PixelWrite write = p->write();
        const std::size_t bpp = std::size_t(bytesPerPixel(like.format()));
        for (std::int32_t y = 0; y < h; ++y)
            for (std::int32_t x = 0; x < w; ++x) {
                const std::uint32_t v = keyHoles && (x + y) % 3 == 0 ? kKey : value;
                std::memcpy(write.row(y) + std::size_t(x) * bpp, &v, bpp);
            }
    }
    const ColorKey key{kKey, kKey};
    EXPECT_EQ(p->setColorKey(kColorKeySrcBlt, &key), kOk);
    return p;
}

// Draws through a device context of the surface, given back at the end.
void throughDC(Surface& s, const std::function<void(DeviceContext&)>& draw) {
    DeviceContext* dc = nullptr;
    ASSERT_EQ(s.getDC(&dc), kOk);
    draw(*dc);
    ASSERT_EQ(s.releaseDC(dc), kOk);
}

struct WritePath {
    const char* what;
    bool changesPicture;  // false: what a keyed blit from the surface draws stays as it was
    std::function<void(Scene&)> write;
};

const WritePath kWritePaths[] = {
    {"bltFast copying into it", true,
     [](Scene& c) {
         ASSERT_EQ(c.surface.bltFast(60, 30, patch(c.surface, 24, 24, 77).get(), nullptr, 0), kOk);
     }},
    {"bltFast with the source key into it", true,
     [](Scene& c) {
         const SurfacePtr p = patch(c.surface, 40, 20, 78, true);
         ASSERT_EQ(c.surface.bltFast(20, 0, p.get(), nullptr, kBltFastSrcColorKey), kOk);
     }},
    {"bltFast with its destination key", true,
     [](Scene& c) {
         // Its transparent pixels are its destination key: the blit fills exactly those.
         const ColorKey key{kKey, kKey};
         ASSERT_EQ(c.surface.setColorKey(kColorKeyDestBlt, &key), kOk);
         const SurfacePtr p = patch(c.surface, 50, 40, 79);
         ASSERT_EQ(c.surface.bltFast(100, 50, p.get(), nullptr, kBltFastDestColorKey), kOk);
     }},
    {"bltFast within itself, overlapping", true,
     [](Scene& c) {
         const Rect from{0, 0, 100, 60};
         ASSERT_EQ(c.surface.bltFast(10, 12, &c.surface, &from, 0), kOk);
     }},
    {"bltFast within itself with its own source key", true,
     [](Scene& c) {
         const Rect from{40, 20, 120, 70};
         ASSERT_EQ(c.surface.bltFast(0, 40, &c.surface, &from, kBltFastSrcColorKey), kOk);
     }},
    {"a lock", true,
     [](Scene& c) {
         LockedSurface locked;
         ASSERT_EQ(c.surface.lock(&locked), kOk);
         const std::size_t bpp = locked.rgbBitCount / 8;
         for (std::int32_t i = 0; i < kH; ++i) {
             const std::uint32_t opaque = 90, key = kKey;
             std::uint8_t* row = locked.pixels + std::size_t(i) * std::size_t(locked.pitch);
             std::memcpy(row + std::size_t(i) * bpp, &opaque, bpp);         // a diagonal
             std::memcpy(row + std::size_t(60 + i % 20) * bpp, &key, bpp);  // holes in a run
         }
         ASSERT_EQ(c.surface.unlock(), kOk);
     }},
    {"a write of the whole surface", true,
     [](Scene& c) {
         const PixelWrite write = c.surface.write();
         const std::size_t bpp = std::size_t(bytesPerPixel(c.surface.format()));
         for (std::int32_t y = 0; y < kH; y += 5)
             for (std::int32_t x = y % 7; x < kW; x += 7) {
                 const std::uint32_t value = (x + y) % 2 ? 91 : kKey;
                 std::memcpy(write.row(y) + std::size_t(x) * bpp, &value, bpp);
             }
     }},
    {"a write of an area", true,
     [](Scene& c) {
         const PixelWrite write = c.surface.write(Rect{50, 0, 140, 40});
         const std::size_t bpp = std::size_t(bytesPerPixel(c.surface.format()));
         for (std::int32_t y = 0; y < 40; ++y)
             for (std::int32_t x = 50; x < 140; ++x) {
                 const std::uint32_t value = (x / 4 + y) % 2 ? 92 : kKey;
                 std::memcpy(write.row(y) + std::size_t(x) * bpp, &value, bpp);
             }
     }},
    {"a device context's pixels", true,
     [](Scene& c) {
         throughDC(c.surface, [](DeviceContext& dc) {
             for (std::int32_t i = 0; i < 20; ++i)
                 dc.setPixel(7 * i, 5 + 4 * i, rgb(255, 255, 255));
         });
     }},
    {"a device context's fill", true,
     [](Scene& c) {
         throughDC(c.surface, [](DeviceContext& dc) {
             Brush* brush = createSolidBrush(rgb(255, 255, 255));
             ASSERT_TRUE(dc.fillRect(Rect{40, 2, 90, 50}, brush));
             deleteBrush(brush);
         });
     }},
    {"a solid fill", true,
     [](Scene& c) {
         fillSurfaceRect(c.surface, Rect{30, 10, 120, 50}, rgb(255, 255, 255));
     }},
    {"a solid fill over the edges", true,
     [](Scene& c) {
         fillSurfaceRect(c.surface, Rect{-20, 70, kW + 20, kH + 5}, rgb(255, 255, 255));
     }},
    {"a rectangle's outline", true,
     [](Scene& c) {
         outlineSurfaceRect(c.surface, Rect{45, 18, 125, 80}, rgb(255, 255, 255));
     }},
    {"lines across it", true,
     [](Scene& c) {
         drawSurfaceLine(c.surface, -10, 3, kW + 10, kH - 20, rgb(255, 255, 255));
         drawSurfaceLine(c.surface, 70, kH + 30, 95, -30, rgb(255, 255, 255));
     }},
    {"a device context's text", true,
     [](Scene& c) {
         throughDC(c.surface, [](DeviceContext& dc) {
             dc.setTextColor(rgb(255, 255, 255));
             dc.setBkMode(kBkTransparent);
             Rect box{10, 2, 150, 60};
             ASSERT_GT(dc.drawText("Orvex 1234", -1, &box, kDtSingleLine), 0);
         });
     }},
    {"a bitmap file stretched into it", true,
     [](Scene& c) {
         BmpImage image;
         image.width = 6;
         image.height = 4;
         for (int i = 0; i < 24; ++i) image.pixels.push_back(i % 5 ? rgb(255, 255, 255) : 0);
         const std::string file = c.folder.write("picture.bmp", encodeBmp(image));
         Bitmap* bitmap = loadImage(file.c_str(), kImageBitmap, 0, 0, kLrLoadFromFile);
         ASSERT_NE(bitmap, nullptr);
         DeviceContext* memory = createCompatibleDC(nullptr);
         memory->selectBitmap(bitmap);
         throughDC(c.surface, [memory](DeviceContext& dc) {
             ASSERT_TRUE(dc.stretchBlt(70, 10, 60, 40, memory, 0, 0, 6, 4));
         });
         deleteDC(memory);
         deleteBitmap(bitmap);
     }},
    {"another surface stretched into it", true,
     [](Scene& c) {
         const SurfacePtr from = patch(c.surface, 8, 8, 93, true);
         DeviceContext* source = nullptr;
         ASSERT_EQ(from->getDC(&source), kOk);
         throughDC(c.surface, [source](DeviceContext& dc) {
             ASSERT_TRUE(dc.stretchBlt(-10, 30, 90, 38, source, 0, 0, 8, 8));
         });
         ASSERT_EQ(from->releaseDC(source), kOk);
     }},
    {"a new source key", true,
     [](Scene& c) {
         const ColorKey key{kOtherKey, kOtherKey};
         ASSERT_EQ(c.surface.setColorKey(kColorKeySrcBlt, &key), kOk);
     }},
    {"the source key cleared and set again", false,
     [](Scene& c) {
         ASSERT_EQ(c.surface.setColorKey(kColorKeySrcBlt, nullptr), kOk);
         const ColorKey key{kKey, kKey};
         ASSERT_EQ(c.surface.setColorKey(kColorKeySrcBlt, &key), kOk);
     }},
    {"a flip", true, [](Scene& c) { ASSERT_EQ(c.display.primary->flip(nullptr, kFlipWait), kOk); }},
    {"a palette attached and its colours changed", false,
     [](Scene& c) {
         PaletteEntries entries{};
         for (int i = 0; i < 256; ++i)
             entries[std::size_t(i)] = {std::uint8_t(i), std::uint8_t(i / 2), 9, 0};
         Palette* palette = nullptr;
         ASSERT_EQ(c.display.display->createPalette(kPaletteCaps8Bit, entries, &palette), kOk);
         ASSERT_EQ(c.display.primary->setPalette(palette), kOk);
         entries[kKey] = {1, 2, 3, 0};
         ASSERT_EQ(palette->setEntries(entries), kOk);
         ASSERT_EQ(c.display.primary->setPalette(nullptr), kOk);
         palette->release();
     }},
    {"a restore", false, [](Scene& c) { ASSERT_EQ(c.surface.restore(), kOk); }},
};

using SurfaceWrites = HeadlessPlatform;

TEST_F(SurfaceWrites, EveryPublicWriteReachesTheTablesOfKeyedBlits) {
    TempFolder folder;
    for (int bits : {8, 16, 32})
        for (const WritePath& path : kWritePaths) {
            SCOPED_TRACE(::testing::Message() << bits << " bits, " << path.what);
            OpenDisplay open(kW, kH, bits);
            ASSERT_TRUE(open.ready());
            Surface& s = *open.back;
            paint(*open.primary, 5);  // what a flip brings
            paint(s, 7);
            const ColorKey key{kKey, kKey};
            ASSERT_EQ(s.setColorKey(kColorKeySrcBlt, &key), kOk);
            ASSERT_NO_FATAL_FAILURE(expectKeyedBlitsMatchTheReference(s, "before"));
            ASSERT_TRUE(implOf(&s)->hasSpanTable());

            const auto before = keyedView(s);
            Scene scene{open, s, folder};
            ASSERT_NO_FATAL_FAILURE(path.write(scene));
            EXPECT_EQ(keyedView(s) != before, path.changesPicture);
            EXPECT_NO_FATAL_FAILURE(expectKeyedBlitsMatchTheReference(s, "after"));
        }
}

// A picture with partly transparent pixels, as a loaded one is: every alpha on some pixel,
// those of alpha below 128 showing the key and the others their colour (values below 256,
// as paint's), the colours and alphas kept beside them. Returns the alphas.
std::vector<std::uint8_t> paintPartials(Surface& s) {
    const std::size_t bpp = std::size_t(bytesPerPixel(s.format()));
    std::vector<std::uint8_t> alpha, colours(std::size_t(kW * kH) * bpp);
    {
        const PixelWrite write = s.write();
        for (std::int32_t y = 0; y < kH; ++y)
            for (std::int32_t x = 0; x < kW; ++x) {
                const auto a = std::uint8_t((x * 13 + y * 5) % 256);
                const std::uint32_t colour = 100 + std::uint32_t(x + 3 * y) % 150;
                const std::uint32_t shown = a < 128 ? kKey : colour;
                alpha.push_back(a);
                std::memcpy(colours.data() + std::size_t(y * kW + x) * bpp, &colour, bpp);
                std::memcpy(write.row(y) + std::size_t(x) * bpp, &shown, bpp);
            }
    }
    const ColorKey key{kKey, kKey};
    EXPECT_EQ(s.setColorKey(kColorKeySrcBlt, &key), kOk);
    implOf(&s)->keepPartials(PartialPixels::build(kW, kH, int(bpp), alpha, std::move(colours)));
    EXPECT_NE(implOf(&s)->partials(), nullptr);
    return alpha;
}

// The alpha the surface keeps for a pixel now (255 once none are kept), and its colour.
std::uint8_t keptAlpha(Surface& s, std::int32_t x, std::int32_t y) {
    const PartialPixels* p = implOf(&s)->partials();
    return p ? p->alphaAt(x, y).pixels[0] : 255;
}
std::uint32_t keptColour(Surface& s, std::int32_t x, std::int32_t y) {
    std::uint32_t v = 0;
    std::memcpy(&v, implOf(&s)->partials()->coloursAt(x, y).pixels,
                std::size_t(bytesPerPixel(s.format())));
    return v;
}

// Source-keyed blits of every rectangle, four times each, blending what alpha says is
// partly transparent (with the destination key too, keyed as the pixels show).
void expectBlendedBlitsMatchTheReference(Surface& s, const std::string& when) {
    const SurfacePtr fresh = target(s.format()), dst = target(s.format());
    const std::vector<std::uint32_t> freshPixels = rawPixels(*fresh);
    const int bpp = bytesPerPixel(s.format());
    for (const Rect& r : readRectangles())
        for (std::uint32_t flags : kModes) {
            std::vector<std::uint32_t> want = reference(s, freshPixels, r, flags);
            if (flags == kBltFastSrcColorKey)
                for (std::int32_t y = r.top; y < r.bottom; ++y)
                    for (std::int32_t x = r.left; x < r.right; ++x) {
                        const std::uint8_t a = keptAlpha(s, x, y);
                        if (a == 0 || a == 255) continue;
                        const std::size_t i = std::size_t(y - r.top) * kW + std::size_t(x - r.left);
                        want[i] = orvex::testing::sourceOver(int(bpp), keptColour(s, x, y),
                                                             freshPixels[i], a);
                    }
            for (int i = 0; i < 4; ++i) {
                ASSERT_EQ(dst->bltFast(0, 0, fresh.get(), nullptr, 0), kOk);
                ASSERT_EQ(dst->bltFast(0, 0, &s, &r, flags), kOk);
                ASSERT_EQ(rawPixels(*dst), want)
                    << when << ": rectangle " << r.left << "," << r.top << " " << r.right << ","
                    << r.bottom << ", flags " << flags << ", blit " << i;
            }
        }
}

TEST_F(SurfaceWrites, EveryPublicWriteMakesWhatItWritesOpaqueInAPictureThatBlends) {
    // A write is a statement that the pixels are now what was written: a pixel it changed
    // blends no more, one it left keeps its alpha or is opaque as it shows, and blits of the
    // rest still blend.
    TempFolder folder;
    for (int bits : {16, 32})
        for (const WritePath& path : kWritePaths) {
            SCOPED_TRACE(::testing::Message() << bits << " bits, " << path.what);
            OpenDisplay open(kW, kH, bits);
            ASSERT_TRUE(open.ready());
            Surface& s = *open.back;
            paint(*open.primary, 5);
            const std::vector<std::uint8_t> alpha = paintPartials(s);
            ASSERT_NO_FATAL_FAILURE(expectBlendedBlitsMatchTheReference(s, "before"));
            const std::vector<std::uint32_t> before = rawPixels(s);

            Scene scene{open, s, folder};
            ASSERT_NO_FATAL_FAILURE(path.write(scene));
            const std::vector<std::uint32_t> after = rawPixels(s);
            for (std::int32_t y = 0; y < kH; ++y)
                for (std::int32_t x = 0; x < kW; ++x) {
                    const std::size_t i = std::size_t(y * kW + x);
                    const std::uint8_t now = keptAlpha(s, x, y);
                    if (after[i] != before[i]) {
                        ASSERT_EQ(now, 255) << "changed pixel " << x << "," << y;
                    } else {
                        ASSERT_TRUE(now == alpha[i] || now == 255)
                            << "pixel " << x << "," << y << " alpha " << int(now);
                    }
                }
            EXPECT_NO_FATAL_FAILURE(expectBlendedBlitsMatchTheReference(s, "after"));
        }
}

TEST_F(SurfaceWrites, KeyedBlitsFromASurfaceBeingWrittenReadItsPixels) {
    // While a write or a lock is open, keyed blits from the surface read what is there
    // now, and what is written after them is still seen once the write has ended.
    OpenDisplay open(kW, kH, 16);
    ASSERT_TRUE(open.ready());
    Surface& s = *open.back;
    paint(s, 7);
    const ColorKey key{kKey, kKey};
    ASSERT_EQ(s.setColorKey(kColorKeySrcBlt, &key), kOk);
    ASSERT_NO_FATAL_FAILURE(expectKeyedBlitsMatchTheReference(s, "before"));
    const std::uint16_t opaque = 94, transparent = kKey;
    const auto scatter = [&](std::uint8_t* first, std::int32_t pitch, std::int32_t y,
                             std::int32_t step) {
        for (std::int32_t x = 0; x < kW; x += step)
            std::memcpy(first + std::size_t(y) * std::size_t(pitch) + 2 * std::size_t(x),
                        x % 2 ? &opaque : &transparent, 2);
    };
    {
        const PixelWrite write = s.write(Rect{0, 0, kW, 8});
        scatter(write.row(0), write.pitch(), 4, 3);
        ASSERT_NO_FATAL_FAILURE(expectKeyedBlitsMatchTheReference(s, "during a write"));
        scatter(write.row(0), write.pitch(), 2, 5);  // the first band's transparent rows
    }
    ASSERT_NO_FATAL_FAILURE(expectKeyedBlitsMatchTheReference(s, "after a write"));
    LockedSurface locked;
    ASSERT_EQ(s.lock(&locked), kOk);
    scatter(locked.pixels, locked.pitch, 40, 3);
    ASSERT_NO_FATAL_FAILURE(expectKeyedBlitsMatchTheReference(s, "during a lock"));
    scatter(locked.pixels, locked.pitch, 33, 5);
    ASSERT_EQ(s.unlock(), kOk);
    expectKeyedBlitsMatchTheReference(s, "after a lock");
}

}  // namespace
}  // namespace orvex::platform::testing
