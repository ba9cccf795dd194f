/*
 * Samples a shape on a 3 x 3 grid inside each pixel to decide whether and in what colour to draw
 * it, and supplies the diffuse light term for shading.
 */
#include "Coverage.h"

#include <cmath>

#include "Vec.h"

namespace orvex::assetgen {

void drawCovered(Image& image, int left, int top, int width, int height, const ShapeFn& shape,
                 int minLevel) {
    constexpr int kSub = 3;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int covered = 0;
            Colour sum;
            for (int j = 0; j < kSub; ++j) {
                for (int i = 0; i < kSub; ++i) {
                    Colour c;
                    if (shape(x + (i + 0.5f) / kSub, y + (j + 0.5f) / kSub, c)) {
                        ++covered;
                        sum = sum + c;
                    }
                }
            }
            // Five of the nine samples must hit, since 4 * 2 is not above 9. This also keeps the
            // division by covered away from zero.
            if (covered * 2 > kSub * kSub)
                image.set(left + x, top + y, toVisible(sum * (1.0f / covered), minLevel));
        }
    }
}

float lambert(float nx, float ny, float nz) {
    return std::fmax(0.0f, dot(normalize({nx, ny, nz}), lightDirection()));
}

}  // namespace orvex::assetgen
