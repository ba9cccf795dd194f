// The demo's three layers tiled as the game lays them out, with a few sprites on top,
// to judge how the layers read as depth.
#include <cstdint>
#include <vector>

#include "ContactSheet.h"

namespace orvex::assetgen {
namespace {

// The demo's own generator, so the maps match what the game shows.
class DemoRandom {
public:
    // Returns 0 to n - 1. As a float, 1/32767 rounds slightly down, so even r = 32767 gives a
    // product just under n. From the starting state 1 the first step yields 2745024, hence r = 41,
    // and below(10) returns 0.
    int below(int n) {
        state_ = state_ * 214013u + 2531011u;
        int r = static_cast<int>((state_ >> 16) & 0x7FFF);
        return static_cast<int>(r * static_cast<double>(1.0f / 32767.0f) * n);
    }

private:
    std::uint32_t state_ = 1;
};

struct Layout {
    int width, height;
    std::vector<int> cells;
    // Row by row, with no bounds check: drawLayer wraps x and rejects bad rows before it calls
    // this.
    int& at(int x, int y) { return cells[static_cast<std::size_t>(y) * width + x]; }
};

// The offsets name the layer pixel that falls on the screen's top-left corner. The layer repeats
// sideways but not vertically.
void drawLayer(Image& screen, const Image& blocks, Layout& layout, int offsetX, int offsetY,
               bool keyed) {
    const int pixelW = layout.width * 64;
    for (int sy = 0; sy < screen.height(); sy += 64) {
        // Starts and ends one block beyond the screen, because each block is then shifted left by
        // up to 63 pixels to line up with the grid.
        for (int sx = -64; sx < screen.width() + 64; sx += 64) {
            int mx = offsetX + sx, my = offsetY + sy;
            // The double modulo keeps the column valid for negative positions too. In the front
            // layer, offset 4819 and sx 320 give 5139, which wraps to 19 and so to column 0, drawn
            // at dx 301.
            int cellX = ((mx % pixelW) + pixelW) % pixelW / 64;
            int cellY = my / 64;
            if (cellY < 0 || cellY >= layout.height) continue;
            int dx = sx - (((mx % 64) + 64) % 64), dy = sy - my % 64;
            int block = layout.at(cellX, cellY);
            if (keyed) {
                screen.blitKeyed(blocks, block * 64, 0, 64, 64, dx, dy);
            } else {
                // Composed on a tile of its own first, so that blit lays down a full square
                // instead of letting the screen show through the keyed pixels.
                Image tile(64, 64);
                tile.blitKeyed(blocks, block * 64, 0, 64, 64, 0, 0);
                screen.blit(tile, dx, dy);
            }
        }
    }
}

}  // namespace

Image makeMockScreen(const AssetSet& a) {
    // One generator serves all three maps, so the order front, middle, back, with x as the outer
    // loop, decides every block. Reordering the loops or adding a draw changes the maps.
    DemoRandom random;
    Layout front{80, 60, std::vector<int>(80 * 60)}, middle{40, 30, std::vector<int>(40 * 30)},
        back{20, 15, std::vector<int>(20 * 15)};
    for (int x = 0; x < 80; ++x)
        for (int y = 0; y < 60; ++y) front.at(x, y) = random.below(10) == 9 ? 4 : 5;
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 30; ++y) {
            // The draw comes before the override, so forced cells use up a number as well and the
            // sequence for later cells stays in step.
            middle.at(x, y) = 2 + random.below(2);
            if (x == 0 || y == 0 || x == y) middle.at(x, y) = 3;
        }
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 15; ++y) {
            back.at(x, y) = random.below(2);
            if (x == 0 || y == 0 || x == 19 || y == 14) back.at(x, y) = 0;
        }

    Image screen(800, 600);
    const Image asteroids = a.asteroids.toRgb();
    const int viewX = 5120 - 300, viewY = 160;  // just left of the world's seam
    // Drawn back to front. Each offset scales the view to its layer's size: the back layer, 1280
    // by 960, gets 4820 * 1279 / 5120 = 1204 and 160 * 360 / 3840 = 15. Multiplying before
    // dividing matters, as these are integers.
    drawLayer(screen, a.blocks, back, viewX * 1279 / 5120, viewY * (960 - 600) / 3840, false);
    drawLayer(screen, a.blocks, middle, viewX * 2559 / 5120, viewY * (1920 - 600) / 3840, true);
    drawLayer(screen, a.blocks, front, viewX * 5119 / 5120, viewY, true);

    // Asteroids on the demo's diagonal, seen across the wrap.
    for (int k = 0; k < 8; ++k) {
        // 7 and 25 share no factor, so the eight asteroids show eight different cells: 0, 7, 14,
        // 21, 3, 10, 17, 24.
        int cell = (k * 7) % 25;
        // Screen x 300 is where the world's seam falls (5120 - 4820), so the diagonal starts
        // there. The first two lie wholly above the screen.
        int wx = 63 * k + 300, wy = 63 * k - viewY;
        screen.blitKeyed(asteroids, 81 * (cell % 10), 61 * (cell / 10), 79, 59, wx, wy);
    }
    // The ship heading up-right (direction 3: cell 19), its bolts, a flame stream.
    screen.blitKeyed(a.ship, 120 * (19 % 5), 90 * (19 / 5), 120, 90, 340, 330);
    for (int i = 0; i < 4; ++i)
        screen.blitKeyed(a.torpedo, 32 * (i * 5), 0, 32, 24, 440 + 40 * i, 330 - 30 * i);
    for (int i = 0; i < 6; ++i)
        screen.blitKeyed(a.flamer, 32 * i, 0, 32, 32, 230 - 22 * i, 430 + 14 * i);
    // A spark where a bolt struck, and an explosion in full swing.
    screen.blitKeyed(a.sparkle, 64, 0, 64, 64, 600, 160);
    // Frames 9 and 24 of the sheet; the 4 columns and the 160 by 120 cell must match
    // makeExplosionSheet.
    screen.blitKeyed(a.explosion, 160 * (9 % 4), 120 * (9 / 4), 160, 120, 560, 420);
    screen.blitKeyed(a.explosion, 160 * (24 % 4), 120 * (24 / 4), 160, 120, 40, 60);
    return screen;
}

Image makeContactSheet(const AssetSet& a) {
    const Rgb8 slate{34, 40, 54}, paper{16, 18, 24};
    const int margin = 12;
    auto onSlate = [&](const Image& src) {
        Image out(src.width(), src.height());
        out.fill(slate);
        out.blitKeyed(src, 0, 0, src.width(), src.height(), 0, 0);
        return out;
    };
    // Enlarges by repeating each pixel k times both ways, so edges stay hard.
    auto scaled = [](const Image& src, int k) {
        Image out(src.width() * k, src.height() * k);
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) out.set(x, y, src.get(x / k, y / k));
        return out;
    };
    const Image asteroids = onSlate(a.asteroids.toRgb()), ship = onSlate(a.ship),
                blocks = scaled(onSlate(a.blocks), 2), sparkle = onSlate(a.sparkle),
                torpedo = scaled(onSlate(a.torpedo), 2), flamer = scaled(onSlate(a.flamer), 2),
                explosion = onSlate(a.explosion);
    const Image mock = makeMockScreen(a);

    const int leftW = 1280, width = margin * 3 + leftW + explosion.width();
    const Image* column[] = {&asteroids, &ship, &blocks, &sparkle, &flamer, &torpedo};
    // Each height brings its own margin, so the total already includes the gap above the mock
    // screen.
    int leftH = margin;
    for (const Image* i : column) leftH += i->height() + margin;
    int topH = std::max(leftH, explosion.height() + 2 * margin);
    Image sheet(width, topH + mock.height() + margin);
    sheet.fill(paper);
    int y = margin;
    for (const Image* i : column) {
        sheet.blit(*i, margin, y);
        y += i->height() + margin;
    }
    sheet.blit(explosion, 2 * margin + leftW, margin);
    sheet.blit(mock, margin, topH);
    return sheet;
}

}  // namespace orvex::assetgen
