// Pictures and images of simple shapes, for the tests and the benchmarks: solid where a rule
// says so, and black, their transparent colour, elsewhere. Each is new; the caller owns it.
#pragma once

#include <functional>

#include "graphics/Image.h"
#include "graphics/Picture.h"
#include "platform/display/Colour.h"

namespace orvex::testing {

constexpr platform::ColorRef kSolid = platform::rgb(255, 255, 255);

// Drawn pixel by pixel through the picture's device context; throws std::runtime_error when
// its surface gives none.
Picture* makePicture(int w, int h, const std::function<bool(int, int)>& solid,
                     platform::ColorRef colour = kSolid);
Image* makeImage(int w, int h, const std::function<bool(int, int)>& solid,
                 platform::ColorRef colour = kSolid);
Image* solidImage(int w, int h, platform::ColorRef colour = kSolid);
// A filled ellipse touching the image's edges, like an asteroid or a ship frame.
Image* roundImage(int w, int h);

}  // namespace orvex::testing
