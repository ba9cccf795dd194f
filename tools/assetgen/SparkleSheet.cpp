// Where a laser bolt strikes: a star of light that flares and shrinks in six frames.
#include <cmath>

#include "Sheets.h"

namespace orvex::assetgen {

Image makeSparkleSheet() {
    constexpr int kFrames = 6, kColumns = 5, kCell = 64;
    // The star is widest in frame 1, while its power falls from frame 0 on.
    const float size[kFrames] = {0.5f, 1.0f, 0.9f, 0.72f, 0.55f, 0.38f};
    const float power[kFrames] = {1.3f, 1.2f, 1.0f, 0.85f, 0.7f, 0.55f};
    Image sheet(kColumns * kCell, 2 * kCell);
    const Colour tint{1.0f, 0.85f, 0.45f}, white{1.0f, 1.0f, 1.0f};
    for (int f = 0; f < kFrames; ++f) {
        // Frames 0 to 4 fill the first row and frame 5 starts the second; the cells after it stay
        // black.
        int left = kCell * (f % kColumns), top = kCell * (f / kColumns);
        float s = size[f];
        for (int y = 1; y < kCell - 1; ++y) {
            for (int x = 1; x < kCell - 1; ++x) {
                float dx = x + 0.5f - kCell * 0.5f, dy = y + 0.5f - kCell * 0.5f;
                float r = std::sqrt(dx * dx + dy * dy);
                // Turns the offset by 45 degrees, so the diagonal rays can use the same formula as
                // the upright cross.
                float ux = (dx + dy) * 0.7071f, uy = (dx - dy) * 0.7071f;
                float core = 1.4f * std::exp(-(r * r) / (9.0f * s * s));
                // Each arm fades slowly along its axis and very fast across it. Only the length
                // scales with s, so small stars keep equally thin rays.
                float cross = std::exp(-std::fabs(dx) / (9.0f * s)) * std::exp(-dy * dy / 1.6f) +
                              std::exp(-std::fabs(dy) / (9.0f * s)) * std::exp(-dx * dx / 1.6f);
                float diagonal =
                    0.6f * (std::exp(-std::fabs(ux) / (4.5f * s)) * std::exp(-uy * uy / 1.2f) +
                            std::exp(-std::fabs(uy) / (4.5f * s)) * std::exp(-ux * ux / 1.2f));
                float halo = 0.35f * std::exp(-r / (6.0f * s));
                // The outermost pixels drawn lie 30.5 from the centre lines, so the fade reaches 0
                // there and no ray is cut off at the cell edge.
                float i = power[f] * (core + cross + diagonal + halo) * smoothstep(30.5f, 24.0f, r);
                // Up to 1 the tint brightens, above that it bleaches: i = 1.5 gives (1, 0.925,
                // 0.725), halfway to white.
                Colour c = mix(tint * std::fmin(1.0f, i), white, clamp01(i - 1.0f));
                sheet.set(left + x, top + y, toGlow(c));
            }
        }
    }
    return sheet;
}

}  // namespace orvex::assetgen
