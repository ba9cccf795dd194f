// A cratered potato of rock, ray-marched from its surface function and turned once
// around a tilted axis over the 25 frames.
#include <cmath>
#include <vector>

#include "Noise.h"
#include "Sheets.h"
#include "Vec.h"

namespace orvex::assetgen {
namespace {

// The pitch is two pixels more than the cell, which leaves a gap between frames. Ten columns of 81
// fill the width of 810, and 25 frames need three rows, 183 of the 256 pixels in height.
constexpr int kFrames = 25, kCellW = 79, kCellH = 59, kPitchX = 81, kPitchY = 61;
constexpr int kSheetW = 810, kSheetH = 256;
constexpr float kRadius = 30.0f;  // pixels, along the longest axis
constexpr float kTilt = 0.36f;    // radians the spin axis leans towards the viewer
constexpr float kPi = 3.14159265f;

struct Crater {
    Vec3 centre;  // unit vector
    float size;   // chord radius on the unit sphere
    float depth;
};

class Rock {
public:
    Rock() {
        Rng rng(0xA57E801Dull);
        for (int i = 0; i < 16; ++i) {
            Vec3 c{rng.range(-1, 1), rng.range(-1, 1), rng.range(-1, 1)};
            // A vector this short gives a poor direction, and a zero one none at all, so a fixed
            // direction replaces it before normalize.
            if (length(c) < 0.2f) c = {0.3f, 0.8f, -0.5f};
            // The first four craters are large, the other twelve small. Depth scales with size, so
            // a crater of size 0.5 is 0.08 to 0.12 deep.
            float size = i < 4 ? rng.range(0.42f, 0.6f) : rng.range(0.14f, 0.32f);
            craters_.push_back({normalize(c), size, size * rng.range(0.16f, 0.24f)});
        }
    }

    // Surface radius in the direction d (object space, unit length), in pixels.
    float radius(Vec3 d) const {
        const float a = 1.0f, b = 0.70f, c = 0.84f;
        float e = (d.x / a) * (d.x / a) + (d.y / b) * (d.y / b) + (d.z / c) * (d.z / c);
        // Distance from the centre to an ellipsoid with half-axes a, b and c. Along y, e is 1 /
        // 0.49 and r is 0.70, which makes 21 pixels before lumps and craters.
        float r = 1.0f / std::sqrt(e);
        float lumps = fbm3(d.x * 1.7f + 5.0f, d.y * 1.7f + 5.0f, d.z * 1.7f + 5.0f, 3, 71u) - 0.5f;
        float grit = valueNoise3(d.x * 9.0f, d.y * 9.0f, d.z * 9.0f, 72u) - 0.5f;
        float shape = 1.0f + 0.34f * lumps + 0.025f * grit;
        for (const Crater& k : craters_) {
            // u is the distance from the crater's centre in crater sizes. The bowl is deepest at u
            // = 0 and ends at u = 1, just where the raised rim peaks at 0.35 of the depth. The rim
            // is cut off at three widths, where exp(-9) is too small to leave a step.
            float u = length(d - k.centre) / k.size;
            if (u < 1.0f) shape -= k.depth * (1.0f - u * u);
            float rim = (u - 1.0f) / 0.28f;
            if (rim > -3.0f && rim < 3.0f) shape += 0.35f * k.depth * std::exp(-rim * rim);
        }
        return kRadius * r * shape;
    }

    // Darker inside craters and in streaks of other mineral.
    float albedo(Vec3 d) const {
        float tone = 0.78f + 0.34f * (fbm3(d.x * 3.0f, d.y * 3.0f, d.z * 3.0f, 3, 73u) - 0.5f);
        for (const Crater& k : craters_) {
            float u = length(d - k.centre) / k.size;
            if (u < 0.9f) tone *= 0.86f + 0.14f * u;
        }
        return tone;
    }

private:
    std::vector<Crater> craters_;
};

struct Pose {
    float sinSpin, cosSpin, sinTilt, cosTilt;
    // Screen space to object space: undo the tilt, then the spin about the object's y.
    Vec3 toObject(Vec3 p) const {
        Vec3 t{p.x, cosTilt * p.y + sinTilt * p.z, -sinTilt * p.y + cosTilt * p.z};
        return {cosSpin * t.x - sinSpin * t.z, t.y, sinSpin * t.x + cosSpin * t.z};
    }
};

// Negative inside the rock, positive outside. It compares the distance from the centre with the
// surface radius in the same direction, so it only approximates the distance to the nearest
// surface.
float field(const Rock& rock, const Pose& pose, Vec3 p) {
    Vec3 q = pose.toObject(p);
    float l = length(q);
    // The centre has no direction to look up, so it counts as deep inside.
    if (l < 1e-4f) return -kRadius;
    return l - rock.radius(q * (1.0f / l));
}

// Marches a ray from the viewer along -z; true and the hit point when it meets rock.
bool trace(const Rock& rock, const Pose& pose, float x, float y, Vec3& hit) {
    float z = kRadius * 1.4f;
    float prevZ = z, f = field(rock, pose, {x, y, z});
    while (z > -kRadius * 1.4f) {
        prevZ = z;
        // The field is not a true distance, so only 0.6 of it is stepped to lower the chance of
        // jumping through the surface: 10 gives a step of 6. The minimum of 0.3 keeps a grazing
        // ray moving, so the loop ends.
        z -= std::fmax(0.3f, 0.6f * f);
        f = field(rock, pose, {x, y, z});
        if (f < 0.0f) {
            float hi = prevZ, lo = z;  // hi outside, lo inside
            // Eight halvings shrink the bracket 256 times, from 0.3 pixels to about 0.001. Without
            // them the step size would show as bands in the shading.
            for (int i = 0; i < 8; ++i) {
                float mid = 0.5f * (hi + lo);
                if (field(rock, pose, {x, y, mid}) < 0.0f)
                    lo = mid;
                else
                    hi = mid;
            }
            hit = {x, y, 0.5f * (hi + lo)};
            return true;
        }
    }
    return false;
}

float shade(const Rock& rock, const Pose& pose, Vec3 p) {
    const float e = 0.45f;
    // The field grows outwards, so its differences along the three axes give an outward normal.
    // They need no division by 2e because normalize follows.
    Vec3 n{field(rock, pose, p + Vec3{e, 0, 0}) - field(rock, pose, p - Vec3{e, 0, 0}),
           field(rock, pose, p + Vec3{0, e, 0}) - field(rock, pose, p - Vec3{0, e, 0}),
           field(rock, pose, p + Vec3{0, 0, e}) - field(rock, pose, p - Vec3{0, 0, e})};
    n = normalize(n);
    float diffuse = std::fmax(0.0f, dot(n, lightDirection()));
    // The surface tone is looked up in object space so that markings turn with the rock, while the
    // normal stays in screen space so that the light stands still.
    Vec3 q = normalize(pose.toObject(p));
    float lit = 0.10f + 0.95f * diffuse + 0.12f * std::pow(diffuse, 12.0f);
    return rock.albedo(q) * lit;
}

void buildPalette(IndexedImage& sheet) {
    // Index 0 is the colour key; 1..255 run from shadow to highlight.
    const Colour shadow{0.13f, 0.11f, 0.13f}, mid{0.50f, 0.42f, 0.34f}, light{0.96f, 0.91f, 0.80f};
    sheet.palette[0] = {};
    for (int i = 1; i < 256; ++i) {
        // Index 1 gives t = 0, the shadow colour; 128 gives 0.5, the middle one; 255 gives 1, the
        // highlight.
        float t = static_cast<float>(i - 1) / 254.0f;
        Colour c = t < 0.5f ? mix(shadow, mid, t * 2.0f) : mix(mid, light, (t - 0.5f) * 2.0f);
        sheet.palette[i] = toVisible(c);
    }
}

}  // namespace

IndexedImage makeAsteroidSheet() {
    IndexedImage sheet(kSheetW, kSheetH);
    buildPalette(sheet);
    const Rock rock;
    const float offsets[2] = {-0.25f, 0.25f};
    for (int f = 0; f < kFrames; ++f) {
        // Dividing by the frame count rather than by one less makes the turn loop: frame 24 is one
        // step of 14.4 degrees short of frame 0.
        float spin = 2.0f * kPi * static_cast<float>(f) / kFrames;
        Pose pose{std::sin(spin), std::cos(spin), std::sin(kTilt), std::cos(kTilt)};
        // Frame 13 lands in column 3 of row 1, at left 243 and top 61.
        int left = kPitchX * (f % 10), top = kPitchY * (f / 10);
        for (int y = 1; y < kCellH - 1; ++y) {
            for (int x = 1; x < kCellW - 1; ++x) {
                int hits = 0;
                float light = 0;
                for (float oy : offsets) {
                    for (float ox : offsets) {
                        float sx = x + 0.5f + ox - kCellW * 0.5f,
                              sy = y + 0.5f + oy - kCellH * 0.5f;
                        Vec3 p;
                        // Rays outside an ellipse with half-axes 40 and 30 are skipped without
                        // marching.
                        if (sx * sx / 1600.0f + sy * sy / 900.0f > 1.0f) continue;
                        if (!trace(rock, pose, sx, sy, p)) continue;
                        ++hits;
                        light += shade(rock, pose, p);
                    }
                }
                // At least two of the four samples must meet rock. The light is then averaged over
                // the hits alone, so edge pixels are not darkened by the misses.
                if (hits < 2) continue;
                float level = clamp01(light / hits);
                // Level 0 becomes index 1 and level 1 becomes 255, so rock never takes the colour
                // key's index 0, however dark it is.
                sheet.index[static_cast<std::size_t>(top + y) * kSheetW + left + x] =
                    static_cast<std::uint8_t>(1 + std::lround(level * 254.0f));
            }
        }
    }
    return sheet;
}

}  // namespace orvex::assetgen
