/// @file
/// An Image is a rectangle of a Picture: the basic drawable thing. It carries its pixel
/// collision mask, built on first use.
#pragma once
#pragma GCC visibility push(default)

#include <cstdint>

#include "optical/Optical.h"
#include "platform/platform.h"

namespace orvex {

/// @addtogroup images
/// @{

class Picture;

/// A rectangle of a picture in pixels.
struct ImageRect {
    std::int32_t left;    ///< pixels from the picture's left edge
    std::int32_t top;     ///< pixels from its top edge
    std::int32_t right;   ///< exclusive
    std::int32_t bottom;  ///< exclusive
};

/// A rectangle of a Picture: the basic thing that is drawn. Enters imageRegistry when
/// made; the engine deletes what is left at the end. It does not own its picture.
class Image : public IOptical {
public:
    /// The rectangle left, top to right, bottom (exclusive) of picture, in pixels.
    Image(Picture* picture, std::int32_t left, std::int32_t top, std::int32_t right,
          std::int32_t bottom);
    /// Throws if the image is not in imageRegistry.
    ~Image() noexcept(false) override;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    /// Itself.
    Image* getImage() override { return this; }

    /// The picture it is cut from; null once that picture has been deleted.
    Picture* getPicture() const { return picture; }
    /// Width in pixels.
    std::int32_t getWidth() const { return rect->right - rect->left; }
    /// Height in pixels.
    std::int32_t getHeight() const { return rect->bottom - rect->top; }

    /// Collision mask: 1 bit per pixel, 1 = solid; rows of 32-bit words, the leftmost
    /// pixel of each 32 in bit 0; floor(width / 32) + 1 words per row.
    void buildCollisionMask();
    /// Gives the mask (built first if needed), its width in bits and its rows.
    void getCollisionMask(const std::uint32_t** words, std::uint32_t* rowBits, std::uint32_t* rows);

    /// The mask words (null until built). These fields are read directly by the sprite code.
    std::uint32_t* collisionMask = nullptr;
    std::uint32_t maskRowBits = 0;      ///< mask width in bits (the image's width)
    std::uint32_t maskWordsPerRow = 0;  ///< 32-bit words per mask row
    std::uint32_t maskRows = 0;         ///< mask rows (the image's height)
    /// The picture it is cut from; null once that picture has been deleted.(not owned); null once
    /// that picture is deleted.
    Picture* picture;
    ImageRect* rect;  ///< allocated by the constructor, lives as long as the image
};

/// Draws an image with its top-left corner at screen pixel (x, y), clipped to the screen.
/// alpha must be 0.
void drawImage(Image* image, std::int32_t x, std::int32_t y, std::int32_t alpha, bool sourceKeyed,
               bool destinationKeyed);
/// The same at a position in the active world.
void drawImageAtWorld(Image* image, float worldX, float worldY, std::int32_t alpha,
                      bool sourceKeyed, bool destinationKeyed);

/// @}

}  // namespace orvex
#pragma GCC visibility pop
