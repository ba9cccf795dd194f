// The Vorn fighter: one height-field model seen from above, turned per frame; the light
// stays fixed on the screen, so the shading moves over the hull as the ship turns.
#include <algorithm>
#include <cmath>

#include "Sheets.h"
#include "Vec.h"

namespace orvex::assetgen {
namespace {

constexpr int kCells = 30, kColumns = 5, kCellW = 120, kCellH = 90;
constexpr float kPi = 3.14159265f;

enum class Part { None, Hull, Wing, Stripe, Engine, Canopy, Exhaust, LightRed, LightGreen };

struct Sample {
    float height = -1.0f;
    Part part = Part::None;
};

void keep(Sample& s, float h, Part p) {
    if (h > s.height) {
        s.height = h;
        s.part = p;
    }
}

// Signed distance inside a convex polygon given clockwise in ship space (> 0 inside).
float insideConvex(const float (*pts)[2], int n, float x, float y) {
    float d = 1e9f;
    for (int i = 0; i < n; ++i) {
        const float* a = pts[i];
        const float* b = pts[(i + 1) % n];
        float ex = b[0] - a[0], ey = b[1] - a[1];
        float len = std::sqrt(ex * ex + ey * ey);
        d = std::min(d, ((x - a[0]) * ey - (y - a[1]) * ex) / -len);
    }
    return d;
}

// Ship space: x to starboard, y towards the tail, nose at y = -40. Heights in pixels.
Sample model(float x, float y) {
    Sample s;
    float ax = std::fabs(x);

    // Fuselage: a pointed nose widening into a rounded body.
    if (y > -40.0f && y < 27.0f) {
        float w = y < -8.0f ? 8.5f * std::sqrt((y + 40.0f) / 32.0f)
                            : (y < 16.0f ? 8.5f : 8.5f - (y - 16.0f) * 0.2f);
        if (ax < w) keep(s, 1.5f + 6.5f * std::sqrt(1.0f - (ax / w) * (ax / w)), Part::Hull);
    }

    // Swept wings, mirrored; a red band along the leading edge.
    static const float wing[4][2] = {{4.0f, -14.0f}, {35.0f, 17.0f}, {33.0f, 23.0f}, {4.0f, 17.0f}};
    float inWing = insideConvex(wing, 4, ax, y);
    if (inWing > 0.0f) {
        float h = 0.8f + 1.6f * std::min(1.0f, inWing / 2.5f) + 0.7f * (1.0f - ax / 35.0f);
        bool band = inWing < 5.0f && y < 15.0f && ax > 9.0f && ax < 31.0f && (y - ax) > -21.0f;
        keep(s, h, band ? Part::Stripe : Part::Wing);
    }

    // Two engine pods with glowing nozzles.
    float ex = ax - 13.0f;
    if (y > 4.0f && y < 31.0f) {
        float r = 4.6f * std::min(1.0f, (y - 4.0f) / 5.0f + 0.35f);
        if (std::fabs(ex) < r)
            keep(s, 2.0f + 4.0f * std::sqrt(1.0f - (ex / r) * (ex / r)), Part::Engine);
    }
    if (y >= 31.0f && y < 34.0f && std::fabs(ex) < 3.2f) keep(s, 3.0f, Part::Exhaust);

    // Cockpit canopy near the nose.
    float cx = x / 4.3f, cy = (y + 17.0f) / 9.0f;
    float c = cx * cx + cy * cy;
    if (c < 1.0f) keep(s, 7.5f + 3.0f * std::sqrt(1.0f - c), Part::Canopy);

    // Wing-tip navigation lights: red to port, green to starboard.
    float lx = ax - 33.0f, ly = y - 20.0f;
    if (lx * lx + ly * ly < 3.2f) keep(s, 3.5f, x < 0 ? Part::LightRed : Part::LightGreen);
    return s;
}

Colour albedo(Part p, float y) {
    // Brighter towards the nose, so the heading reads at a glance.
    float nose = 0.62f + 0.5f * clamp01((20.0f - y) / 60.0f);
    switch (p) {
        case Part::Hull:
            return Colour{0.78f, 0.80f, 0.86f} * nose;
        case Part::Wing:
            return Colour{0.55f, 0.58f, 0.66f} * nose;
        case Part::Stripe:
            return Colour{0.85f, 0.26f, 0.18f} * nose;
        case Part::Engine:
            return Colour{0.44f, 0.46f, 0.52f} * nose;
        case Part::Canopy:
            return {0.35f, 0.75f, 1.0f};
        default:
            return {};
    }
}

Colour shadeSample(float x, float y, float sinA, float cosA) {
    Sample s = model(x, y);
    switch (s.part) {
        case Part::Exhaust:
            return {1.0f, 0.62f, 0.25f};
        case Part::LightRed:
            return {1.0f, 0.2f, 0.15f};
        case Part::LightGreen:
            return {0.3f, 1.0f, 0.35f};
        default:
            break;
    }
    const float e = 0.5f;
    float gx = (model(x + e, y).height - model(x - e, y).height) / (2 * e);
    float gy = (model(x, y + e).height - model(x, y - e).height) / (2 * e);
    // Height cliffs between parts would make huge slopes; keep them as steep bevels.
    gx = std::clamp(gx, -2.5f, 2.5f);
    gy = std::clamp(gy, -2.5f, 2.5f);
    // The gradient turns with the ship; the light does not.
    float sx = cosA * gx - sinA * gy, sy = sinA * gx + cosA * gy;
    Vec3 n = normalize({-sx, -sy, 1.0f});
    float diffuse = std::fmax(0.0f, dot(n, lightDirection()));
    Vec3 half = normalize(lightDirection() + Vec3{0, 0, 1});
    float shine = std::pow(std::fmax(0.0f, dot(n, half)), s.part == Part::Canopy ? 40.0f : 18.0f);
    Colour base = albedo(s.part, y);
    float shineK = s.part == Part::Canopy ? 0.9f : 0.35f;
    return base * (0.22f + 0.85f * diffuse) + Colour{1, 1, 1} * (shineK * shine);
}

}  // namespace

Image makeShipSheet() {
    Image sheet(kColumns * kCellW, (kCells / kColumns) * kCellH);
    constexpr int kSub = 3;
    for (int cell = 0; cell < kCells; ++cell) {
        // Cell (k + 16) mod 30 shows direction k: 12 degrees per step, clockwise from up.
        int k = (cell - 16 + kCells) % kCells;
        float a = 2.0f * kPi * static_cast<float>(k) / kCells;
        float sinA = std::sin(a), cosA = std::cos(a);
        int left = kCellW * (cell % kColumns), top = kCellH * (cell / kColumns);
        for (int py = 1; py < kCellH - 1; ++py) {
            for (int px = 1; px < kCellW - 1; ++px) {
                int covered = 0;
                Colour sum;
                for (int j = 0; j < kSub; ++j) {
                    for (int i = 0; i < kSub; ++i) {
                        float dx = px + (i + 0.5f) / kSub - kCellW * 0.5f;
                        float dy = py + (j + 0.5f) / kSub - kCellH * 0.5f;
                        // Screen offset back into ship space: rotate by -a.
                        float x = cosA * dx + sinA * dy, y = -sinA * dx + cosA * dy;
                        if (model(x, y).part == Part::None) continue;
                        ++covered;
                        sum = sum + shadeSample(x, y, sinA, cosA);
                    }
                }
                if (covered * 2 < kSub * kSub) continue;
                sheet.set(left + px, top + py, toVisible(sum * (1.0f / covered), 40));
            }
        }
    }
    return sheet;
}

}  // namespace orvex::assetgen
