// The end of a draw that cannot be made: one line saying why, naming the image (its
// rectangle, its picture's file and size, or the text of a text image and the size it
// measured), then Exception "Unable to paint image (probably a sprite)".
#pragma once

#include <string>

namespace orvex {

class Image;
class Picture;

// "picture "Flamer.bmp" (64x64)", or "64x64 picture" for one made empty.
std::string describePicture(const Picture& picture);
// Why drawing the image would reach outside its picture; empty when its rectangle lies
// inside it.
std::string misfitReason(const Image& image);
// Writes why the image cannot be painted (the first that holds: no image, no picture, no
// back buffer yet, a rectangle outside the picture, else the platform's reason), then throws.
[[noreturn]] void failPaint(const Image* image);

}  // namespace orvex
