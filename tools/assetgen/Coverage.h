// Supersampled drawing of solid shapes: a pixel is shown when most of it is covered,
// in the average colour of the covered samples, raised to the visible minimum.
// So a solid edge is either black or clearly there, never a dark fringe.
#pragma once

#include <functional>

#include "Raster.h"

namespace orvex::assetgen {

// Gives the surface colour at a point, or false where the shape is absent.
using ShapeFn = std::function<bool(float x, float y, Colour& out)>;

// Draws over the rectangle (left, top, width, height); shape coordinates are pixels
// relative to that rectangle. Uncovered pixels are left as they were.
void drawCovered(Image& image, int left, int top, int width, int height, const ShapeFn& shape,
                 int minLevel = kMinVisibleLevel);

// Lambert light from the fixed top-left light for a surface normal (x, y, z).
float lambert(float nx, float ny, float nz);

}  // namespace orvex::assetgen
