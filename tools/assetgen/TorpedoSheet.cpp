// The laser bolt: a round glow, so it reads right in every direction of flight, with a
// pulsing core and four faint rays that turn a quarter turn over the 20 frames.
#include <cmath>

#include "Sheets.h"

namespace orvex::assetgen {

Image makeTorpedoSheet() {
    constexpr int kFrames = 20, kCellW = 32, kCellH = 24;
    constexpr float kPi = 3.14159265f;
    Image sheet(kFrames * kCellW, kCellH);
    const Colour glow{0.25f, 1.0f, 0.55f}, core{1.0f, 1.0f, 0.95f};
    for (int f = 0; f < kFrames; ++f) {
        float pulse = 0.5f + 0.5f * std::cos(2.0f * kPi * f / 10.0f);
        float turn = 0.5f * kPi * f / kFrames;
        for (int y = 1; y < kCellH - 1; ++y) {
            for (int x = 1; x < kCellW - 1; ++x) {
                float dx = x + 0.5f - kCellW * 0.5f, dy = y + 0.5f - kCellH * 0.5f;
                float r = std::sqrt(dx * dx + dy * dy);
                float rc = 2.0f + 0.9f * pulse;
                float inner = 1.7f * std::exp(-(r / rc) * (r / rc));
                float halo = (0.55f + 0.25f * pulse) * std::exp(-r / (2.6f + 1.2f * pulse));
                float rays =
                    0.45f *
                    std::pow(std::fabs(std::cos(2.0f * (std::atan2(dy, dx) - turn))), 24.0f) *
                    std::exp(-r / 5.0f);
                float fade = smoothstep(10.5f, 7.5f, r);
                float i = (inner + halo + rays) * fade;
                Colour c = mix(glow * std::fmin(1.0f, i), core, clamp01(i - 1.0f));
                sheet.set(f * kCellW + x, y, toGlow(c));
            }
        }
    }
    return sheet;
}

}  // namespace orvex::assetgen
