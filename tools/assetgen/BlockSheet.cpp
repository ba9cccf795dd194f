// The six 64 x 64 tiles of the three parallax layers.
//   0, 1: far starfield over a faint nebula (opaque); 1 is 0 with other stars.
//   2, 3: middle layer; 2 a few distant stars and a pebble, 3 a navigation buoy whose
//         lights mark the lanes the middle map lays out.
//   4, 5: near layer; 4 a small station module, 5 almost empty space with two specks.
// Every tile joins seamlessly with itself and with the other tile of its layer.
#include <cmath>

#include "Coverage.h"
#include "Noise.h"
#include "Sheets.h"

namespace orvex::assetgen {
namespace {

constexpr int kTile = 64;
constexpr float kPi = 3.14159265f;

struct Star {
    float x, y, brightness, size;
    Colour tint;
};

Star randomStar(Rng& rng, float lo, float hi) {
    static const Colour tints[4] = {
        {1.0f, 1.0f, 1.0f}, {0.75f, 0.85f, 1.0f}, {1.0f, 0.92f, 0.75f}, {1.0f, 0.8f, 0.7f}};
    float b = rng.uniform();
    return {rng.range(lo, hi), rng.range(lo, hi), 0.25f + 0.75f * b * b * b, rng.range(0.45f, 0.8f),
            tints[rng.below(4)]};
}

// Light of a star at a pixel; `wrap` lets stars near an edge continue on the other side.
float starLight(const Star& s, float x, float y, bool wrap) {
    float dx = x - s.x, dy = y - s.y;
    if (wrap) {
        dx -= kTile * std::round(dx / kTile);
        dy -= kTile * std::round(dy / kTile);
    }
    float i = s.brightness * std::exp(-(dx * dx + dy * dy) / (2.0f * s.size * s.size));
    if (s.brightness > 0.8f) {
        // The brightest few get a small cross of diffraction.
        i += 0.35f * s.brightness *
             (std::exp(-std::fabs(dx) / 1.6f) * std::exp(-dy * dy * 4.0f) +
              std::exp(-std::fabs(dy) / 1.6f) * std::exp(-dx * dx * 4.0f));
    }
    return i;
}

// Vanishes at every tile edge, so what it weights may differ between tiles.
float interiorWindow(float x, float y) {
    float wx = std::sin(kPi * x / kTile), wy = std::sin(kPi * y / kTile);
    return wx * wx * wy * wy;
}

void drawStarfield(Image& sheet, int block, std::uint64_t seed) {
    Rng shared(0x5EA5EA5Eull), own(seed);
    Star common[3], mine[24];
    for (Star& s : common) s = randomStar(shared, 0.0f, 64.0f);
    for (Star& s : mine) s = randomStar(own, 3.0f, 61.0f);
    for (int y = 0; y < kTile; ++y) {
        for (int x = 0; x < kTile; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            // A calm shared cloud plus a stronger one of this tile's own that fades out
            // towards the edges, so the repeat of the shared part is hard to spot.
            float cloud = 0.35f + 0.5f * (fbm2(px / 16.0f, py / 16.0f, 4, 11u, 4) - 0.5f);
            float local =
                fbm2(px / 21.3333f, py / 21.3333f, 3, 12u + static_cast<std::uint32_t>(block), 3) -
                0.5f;
            cloud = clamp01(cloud + 1.4f * local * interiorWindow(px, py));
            float glow = cloud * cloud * cloud;
            Colour c = Colour{0.0f, 0.02f, 0.055f} + Colour{0.20f, 0.06f, 0.30f} * glow +
                       Colour{0.02f, 0.10f, 0.18f} * (glow * cloud);
            for (const Star& s : common) c = c + s.tint * starLight(s, px, py, true);
            for (const Star& s : mine) c = c + s.tint * starLight(s, px, py, false);
            // Opaque layer: every pixel keeps a trace of blue, so none turns to black.
            Rgb8 out = toGlow(c, 0);
            if (out.b < 10) out.b = 10;
            sheet.set(block * kTile + x, y, out);
        }
    }
}

void drawGlowStar(Image& sheet, int left, float cx, float cy, float power, Colour tint) {
    for (int y = 2; y < kTile - 2; ++y) {
        for (int x = 2; x < kTile - 2; ++x) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            float i = power * std::exp(-(dx * dx + dy * dy) / 0.9f);
            if (i <= 0.12f) continue;
            sheet.set(left + x, y,
                      toGlow(tint * std::fmin(1.0f, i) + Colour{1, 1, 1} * clamp01(i - 1.0f)));
        }
    }
}

// A lit lump of rock, a few pixels wide.
void drawPebble(Image& sheet, int left, float cx, float cy, float radius, std::uint32_t seed) {
    drawCovered(sheet, left, 0, kTile, kTile, [=](float x, float y, Colour& out) {
        float dx = (x - cx) / radius, dy = (y - cy) / radius;
        float lump =
            1.0f + 0.35f * (valueNoise2(std::atan2(dy, dx) * 1.2f + 10.0f, 0.5f, seed) - 0.5f);
        float r2 = dx * dx + dy * dy;
        if (r2 > lump * lump) return false;
        float nz = std::sqrt(std::fmax(0.0f, lump * lump - r2));
        out = Colour{0.55f, 0.48f, 0.42f} * (0.15f + 0.9f * lambert(dx, dy, nz));
        return true;
    });
}

void drawMiddleSparse(Image& sheet) {
    const int left = 2 * kTile;
    Rng rng(0x3141592ull);
    for (int i = 0; i < 5; ++i) {
        float x = rng.range(6.0f, 58.0f), y = rng.range(6.0f, 58.0f);
        drawGlowStar(sheet, left, x, y, rng.range(0.45f, 1.1f), {0.7f, 0.82f, 1.0f});
    }
    drawPebble(sheet, left, 41.0f, 20.0f, 2.6f, 7u);
}

// Lane marker: a small lit octagonal frame around an amber lamp. Half of the middle
// layer's cells carry one, so it stays small and calm; in a row it reads as a lane.
void drawBuoy(Image& sheet) {
    const int left = 3 * kTile;
    const float c = 32.0f;
    for (int y = 2; y < kTile - 2; ++y) {
        for (int x = 2; x < kTile - 2; ++x) {
            float dx = x + 0.5f - c, dy = y + 0.5f - c;
            float r = std::sqrt(dx * dx + dy * dy);
            float i = 1.2f * std::exp(-r * r / 1.8f) +
                      0.3f * std::exp(-r / 2.5f) * smoothstep(10.0f, 6.0f, r);
            sheet.set(left + x, y, toGlow(fireColour(0.35f + 0.7f * i) * clamp01(i * 1.3f)));
        }
    }
    drawCovered(sheet, left, 0, kTile, kTile, [=](float x, float y, Colour& out) {
        float dx = x - c, dy = y - c;
        // Octagon "radius": the larger of the axis and the diagonal distances.
        float oct = std::fmax(std::fmax(std::fabs(dx), std::fabs(dy)),
                              (std::fabs(dx) + std::fabs(dy)) * 0.7071f);
        bool ring = oct > 4.5f && oct < 6.5f;
        bool fin = (std::fabs(dx) < 0.8f || std::fabs(dy) < 0.8f) && oct >= 6.5f && oct < 9.0f;
        if (!ring && !fin) return false;
        float nx = 0, ny = 0;
        if (ring) {
            float across = (oct - 5.5f) / 1.0f;  // -1 inner edge .. 1 outer edge
            float l = std::sqrt(dx * dx + dy * dy) + 1e-4f;
            nx = dx / l * across;
            ny = dy / l * across;
        }
        float light = 0.2f + 0.9f * lambert(nx, ny, 1.0f);
        out = (fin ? Colour{0.5f, 0.17f, 0.14f} : Colour{0.42f, 0.45f, 0.52f}) * light;
        return true;
    });
}

// Station module: a domed hub on a truss between two solar panels, with an aerial.
void drawStation(Image& sheet) {
    const int left = 4 * kTile;
    const float c = 32.0f;
    drawCovered(sheet, left, 0, kTile, kTile, [=](float x, float y, Colour& out) {
        float dx = x - c, dy = y - c;
        float r2 = dx * dx + dy * dy;
        if (r2 < 81.0f) {  // hub
            float nz = std::sqrt(81.0f - r2);
            float band = std::fabs(dy) < 1.2f ? 0.75f : 1.0f;
            out = Colour{0.78f, 0.78f, 0.8f} * ((0.15f + 0.95f * lambert(dx, dy, nz)) * band);
            return true;
        }
        if (std::fabs(dy) < 2.0f && std::fabs(dx) < 22.0f) {  // truss
            float light = 0.25f + 0.8f * lambert(0.0f, dy / 2.0f, 1.0f);
            bool rib = static_cast<int>(std::floor(x)) % 3 == 0;
            out = Colour{0.55f, 0.55f, 0.58f} * (light * (rib ? 0.7f : 1.0f));
            return true;
        }
        float ax = std::fabs(dx);
        if (ax > 13.0f && ax < 29.0f && std::fabs(dy) < 8.0f) {  // solar panels
            float u = ax - 13.0f, v = dy + 8.0f;
            bool seam = std::fmod(u, 4.0f) < 0.6f || std::fmod(v, 4.0f) < 0.6f;
            bool rim = u < 0.8f || u > 15.2f || v < 0.8f || v > 15.2f;
            float sheen = 0.55f + 0.45f * clamp01(1.0f - (dx + dy + 40.0f) / 80.0f);
            Colour cell{0.16f, 0.26f, 0.62f};
            out = rim ? Colour{0.7f, 0.7f, 0.72f} * (0.5f + 0.5f * lambert(-1, -1, 1.5f))
                      : (seam ? Colour{0.35f, 0.45f, 0.7f} : cell) * sheen;
            return true;
        }
        if (std::fabs(dx + 3.0f) < 0.8f && dy < -8.0f && dy > -20.0f) {  // aerial
            out = {0.6f, 0.6f, 0.62f};
            return true;
        }
        return false;
    });
    drawGlowStar(sheet, left, c - 3.0f, c - 21.0f, 1.4f, {1.0f, 0.2f, 0.15f});
}

void drawNearDust(Image& sheet) {
    const int left = 5 * kTile;
    sheet.set(left + 19, 41, {62, 62, 74});
    sheet.set(left + 47, 12, {54, 56, 66});
}

}  // namespace

Image makeBlockSheet() {
    Image sheet(6 * kTile, kTile);
    drawStarfield(sheet, 0, 0xB10C0ull);
    drawStarfield(sheet, 1, 0xB10C1ull);
    drawMiddleSparse(sheet);
    drawBuoy(sheet);
    drawStation(sheet);
    drawNearDust(sheet);
    return sheet;
}

}  // namespace orvex::assetgen
