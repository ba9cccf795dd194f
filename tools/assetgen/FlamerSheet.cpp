// One puff of the flamethrower: hot and small, then larger, redder and ragged.
#include <cmath>

#include "Noise.h"
#include "Sheets.h"

namespace orvex::assetgen {

Image makeFlamerSheet() {
    constexpr int kFrames = 6, kCell = 32;
    Image sheet(kFrames * kCell, kCell);
    for (int f = 0; f < kFrames; ++f) {
        float t = static_cast<float>(f) / (kFrames - 1);
        float radius = 5.0f + 8.5f * t;
        // Heat falls from 1.55 to 0.55 over the six frames while the radius grows from 5 to 13.5
        // pixels.
        float heat = 1.55f - 1.0f * t;
        for (int y = 1; y < kCell - 1; ++y) {
            for (int x = 1; x < kCell - 1; ++x) {
                float dx = x + 0.5f - kCell * 0.5f, dy = y + 0.5f - kCell * 0.5f;
                float r = std::sqrt(dx * dx + dy * dy);
                float n = fbm2(x * 0.22f + 3.0f * t, y * 0.22f - 2.0f * t, 3, 41u + 0u) - 0.5f;
                // d is 0 at the centre and 1 at the rim, bent by noise whose weight grows from
                // 0.25 to 0.70. In the last frame the rim can reach 13.5 * 1.35, about 18 pixels,
                // past the 16 to the cell's side, so the border is cleared afterwards.
                float d = r / radius + (0.25f + 0.45f * t) * n;
                // Stopping here also keeps the base of the pow below positive.
                if (d >= 1.0f) continue;
                float h = heat * std::pow(1.0f - d, 0.6f);
                Colour c = fireColour(h);
                // The old puff turns to soot at its rim.
                c = mix(c, Colour{0.32f, 0.22f, 0.18f},
                        clamp01(t * 1.2f - 0.3f) * smoothstep(0.25f, 0.9f, d));
                sheet.set(f * kCell + x, y, toGlow(c));
            }
        }
        clearCellBorder(sheet, f * kCell, 0, kCell, kCell);
    }
    return sheet;
}

}  // namespace orvex::assetgen
