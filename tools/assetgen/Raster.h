// Pixel buffers and the colour rules every generated picture follows: black is the
// colour key, and whatever is meant to be seen must survive truncation to RGB565.
#pragma once

#include <cstdint>
#include <vector>

namespace orvex::assetgen {

struct Colour {
    float r = 0, g = 0, b = 0;  // linear-ish 0..1 per channel
};

Colour operator+(Colour a, Colour b);
Colour operator*(Colour a, float k);
Colour mix(Colour a, Colour b, float t);

float clamp01(float v);

// Black body-ish ramp shared by every flame: 0 black, ~0.5 red, ~1 yellow, 1.5 white.
Colour fireColour(float heat);
float smoothstep(float edge0, float edge1, float x);

struct Rgb8 {
    std::uint8_t r = 0, g = 0, b = 0;
};

bool operator==(Rgb8 a, Rgb8 b);

// True when RGB565 by truncation keeps the pixel from turning into the colour key.
bool survivesRgb565(Rgb8 c);

// Smallest channel maximum a seen pixel gets: dark enough to read as shadow,
// far enough from black that no edge looks like a dark fringe.
constexpr int kMinVisibleLevel = 28;

// A solid surface pixel: raised to the minimum visible level, hue kept.
Rgb8 toVisible(Colour c, int minLevel = kMinVisibleLevel);

// A glowing pixel (fire, light): black when too faint to show, otherwise kept.
Rgb8 toGlow(Colour c, int minLevel = kMinVisibleLevel);

class Image {
public:
    Image(int width, int height);
    int width() const { return w_; }
    int height() const { return h_; }
    Rgb8 get(int x, int y) const { return px_[static_cast<std::size_t>(y) * w_ + x]; }
    void set(int x, int y, Rgb8 c) { px_[static_cast<std::size_t>(y) * w_ + x] = c; }
    // Copies a whole picture in; pixels outside this one are dropped.
    void blit(const Image& src, int dx, int dy);
    // Copies a rectangle of a picture, leaving black (the colour key) out.
    void blitKeyed(const Image& src, int sx, int sy, int w, int h, int dx, int dy);
    void fill(Rgb8 c);

private:
    int w_, h_;
    std::vector<Rgb8> px_;
};

// Blacks out the outermost pixel ring of a cell so frames never bleed into each other.
void clearCellBorder(Image& sheet, int left, int top, int width, int height);

// An 8-bit picture with its own colour table; index 0 is black.
struct IndexedImage {
    IndexedImage(int width, int height);
    int width, height;
    std::vector<std::uint8_t> index;
    Rgb8 palette[256];
    Image toRgb() const;
};

}  // namespace orvex::assetgen
