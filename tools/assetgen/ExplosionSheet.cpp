// The big explosion: a white flash, a boiling fireball that cools as it grows, hot
// debris flying out, and smoke lit from the top-left that thins away to nothing.
#include <cmath>
#include <vector>

#include "Noise.h"
#include "Sheets.h"

namespace orvex::assetgen {
namespace {

constexpr int kFrames = 44, kColumns = 4, kCellW = 160, kCellH = 120;

struct Debris {
    float dirX, dirY, reach, size, heat;
};

std::vector<Debris> makeDebris() {
    Rng rng(0xE8B10510ull);
    std::vector<Debris> out;
    for (int i = 0; i < 34; ++i) {
        float a = rng.range(0.0f, 6.2831853f);
        out.push_back({std::cos(a), std::sin(a) * 0.78f, rng.range(30.0f, 70.0f),
                       rng.range(0.8f, 1.8f), rng.range(0.9f, 1.5f)});
    }
    return out;
}

// Light of the flying debris at a pixel: short streaks that cool and fade.
float debrisLight(const std::vector<Debris>& debris, float t, float x, float y) {
    float sum = 0;
    float travel = 1.0f - std::exp(-4.0f * t);
    for (const Debris& d : debris) {
        float fade = d.heat * (1.0f - t * 1.6f);
        if (fade <= 0.0f) continue;
        float cx = d.dirX * d.reach * travel, cy = d.dirY * d.reach * travel;
        // Distance to a streak from the piece back towards the centre.
        float tail = 5.0f * (1.0f - t);
        float px = x - cx, py = y - cy;
        float along = -(px * d.dirX + py * d.dirY);
        along = along < 0 ? 0 : (along > tail ? tail : along);
        float qx = px + d.dirX * along, qy = py + d.dirY * along;
        float dist2 = qx * qx + qy * qy;
        sum += fade * std::exp(-dist2 / (d.size * d.size));
    }
    return sum;
}

}  // namespace

Image makeExplosionSheet() {
    Image sheet(kColumns * kCellW, (kFrames / kColumns) * kCellH);
    const std::vector<Debris> debris = makeDebris();
    for (int f = 0; f < kFrames; ++f) {
        float t = static_cast<float>(f) / (kFrames - 1);
        int left = kCellW * (f % kColumns), top = kCellH * (f / kColumns);
        float radius = 14.0f + 40.0f * (1.0f - std::pow(1.0f - t, 2.5f));
        float heat = 1.9f * std::exp(-4.2f * t);
        float flash = f < 3 ? 1.0f - f * 0.3f : 0.0f;
        // The smoke thins out into wisps rather than darkening, so it never turns murky.
        // Gone entirely in the last frame.
        float smoke = f == kFrames - 1 ? 0.0f : smoothstep(0.05f, 0.3f, t);
        float thinning = 0.25f + 0.8f * smoothstep(0.35f, 1.0f, t);
        for (int y = 1; y < kCellH - 1; ++y) {
            for (int x = 1; x < kCellW - 1; ++x) {
                float dx = x + 0.5f - kCellW * 0.5f, dy = y + 0.5f - kCellH * 0.5f;
                float r = std::sqrt(dx * dx + dy * dy);
                float boil = fbm3(dx * 0.06f, dy * 0.06f, t * 2.5f, 4, 91u) - 0.5f;
                float d = r / radius + 0.55f * boil;
                Colour c;
                bool solid = false;
                // Smoke: a lumpy cloud on the cooling fireball, lit from the top-left.
                if (d < 1.05f && smoke > 0.0f) {
                    float wisp = fbm3(dx * 0.12f, dy * 0.12f, 3.0f + t, 3, 93u);
                    float density = smoothstep(1.05f, 0.5f, d) * (0.6f + 0.8f * wisp) * smoke;
                    if (density > thinning) {
                        float lit = 0.6f + 0.6f * clamp01(0.5f - (dx + dy) / (2.8f * radius));
                        float grain = 0.8f + 0.4f * fbm3(dx * 0.18f, dy * 0.18f, t, 2, 92u);
                        c = Colour{0.40f, 0.35f, 0.33f} *
                            (lit * grain * (0.45f + 0.55f * (1.0f - t)));
                        solid = true;
                    }
                }
                // Fire: hottest in the middle, torn at its edge by the same turbulence.
                if (d < 1.0f) {
                    float h = heat * std::pow(1.0f - d, 0.8f) * (0.8f + 0.5f * (0.5f + boil));
                    Colour fire = fireColour(h);
                    float cover = clamp01(h * 1.6f);
                    c = mix(c, fire, cover);
                }
                if (flash > 0.0f) {
                    // A steep fall-off, so the flash ends while still bright: no grey disc.
                    float s = r / (9.0f + 8.0f * f);
                    float w = flash * 2.0f * std::exp(-s * s);
                    c = c + fireColour(0.6f + 0.9f * w) * clamp01(w * 1.5f);
                }
                float spark = debrisLight(debris, t, dx, dy);
                if (spark > 0.0f) c = c + fireColour(1.1f + 0.4f * spark) * clamp01(spark);
                // Nothing reaches the cell's edge.
                float edge = smoothstep(
                    0.0f, 6.0f,
                    std::fmin(std::fmin(x, kCellW - 1 - x), std::fmin(y, kCellH - 1 - y)));
                c = c * edge;
                sheet.set(left + x, top + y, solid && edge > 0.5f ? toVisible(c) : toGlow(c));
            }
        }
    }
    return sheet;
}

}  // namespace orvex::assetgen
