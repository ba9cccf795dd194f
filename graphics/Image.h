// An Image is a rectangle of a Picture: the basic drawable thing. It carries its pixel
// collision mask, built on first use.
#pragma once

#include <cstdint>

#include "optical/Optical.h"
#include "platform/platform.h"

namespace orvex {

class Picture;

struct ImageRect {
    std::int32_t left, top, right, bottom;  // right and bottom exclusive
};

class Image : public IOptical {
public:
    Image(Picture* picture, std::int32_t left, std::int32_t top, std::int32_t right,
          std::int32_t bottom);
    // Throws if the image is not in imageRegistry.
    ~Image() noexcept(false) override;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    Image* getImage() override { return this; }

    Picture* getPicture() const { return picture; }
    std::int32_t getWidth() const { return rect->right - rect->left; }
    std::int32_t getHeight() const { return rect->bottom - rect->top; }

    // Collision mask: 1 bit per pixel, 1 = solid; rows of 32-bit words, the leftmost
    // pixel of each 32 in bit 0; floor(width / 32) + 1 words per row.
    void buildCollisionMask();
    void getCollisionMask(const std::uint32_t** words, std::uint32_t* rowBits, std::uint32_t* rows);

    // Read directly by the sprite code.
    std::uint32_t* collisionMask = nullptr;
    std::uint32_t maskRowBits = 0;
    std::uint32_t maskWordsPerRow = 0;
    std::uint32_t maskRows = 0;
    Picture* picture;
    ImageRect* rect;  // allocated by the constructor, lives as long as the image
};

// Draws an image with its top-left corner at screen pixel (x, y), clipped to the screen.
// alpha must be 0.
void drawImage(Image* image, std::int32_t x, std::int32_t y, std::int32_t alpha, bool sourceKeyed,
               bool destinationKeyed);
// The same at a position in the active world.
void drawImageAtWorld(Image* image, float worldX, float worldY, std::int32_t alpha,
                      bool sourceKeyed, bool destinationKeyed);

}  // namespace orvex
