/// @file
/// A Picture owns one off-screen surface (a loaded bitmap or an empty one) and its
/// transparent colour. It blits rectangles of itself onto the back buffer and paints text.
#pragma once
#pragma GCC visibility push(default)

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace orvex {

/// @addtogroup pictures
/// @{

class Font;

/// One off-screen surface, loaded from a BMP file or made empty, and its transparent
/// colour. Enters pictureRegistry when made; the engine deletes what is left at the end.
class Picture {
public:
    /// Loads a BMP or PNG file (working folder first, then beside the program) into a
    /// surface of its size. A PNG's transparent pixels come keyed (see DDLoadBitmap): the
    /// picture's transparent colour is then the key's, and drawing with transparency leaves
    /// them out without a setTransparentColour. Throws Exception "Unable to load picture -
    /// DDLoadBitmap() failed" when it cannot be loaded.
    explicit Picture(const char* fileName);
    /// An empty (uncleared) surface of width x height pixels. Throws when it cannot be made.
    Picture(std::int32_t width, std::int32_t height);
    /// Throws if the picture is not in pictureRegistry.
    ~Picture() noexcept(false);
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    /// The surface it owns, released when the picture is deleted (not by the caller).
    platform::Surface* getSurface() const { return surface; }
    /// Width in pixels.
    std::int32_t getWidth() const { return width; }
    /// Height in pixels.
    std::int32_t getHeight() const { return height; }
    /// The file it was loaded from, as given; empty for a picture made empty.
    const std::string& getFileName() const { return fileName; }
    /// The transparent colour as 0x00BBGGRR.
    platform::ColorRef getTransparentColour() const { return transparentColour; }
    /// The surface's colour key, in the surface's own pixel format.
    const platform::ColorKey& getColourKey() const { return colourKey; }

    /// Components 0..255 (low 8 bits taken). Sets the surface's source colour key; the
    /// pixels the picture's file made transparent take the new key, so they stay so.
    void setTransparentColour(std::int32_t red, std::int32_t green, std::int32_t blue);

    /// Takes the surface's source key as the picture's transparent colour, as a picture
    /// loaded from a file does: for a picture whose pixels the engine wrote with a key of
    /// their own (a turned or faded copy of a loaded one). The pixels that hold the key
    /// take any key set later, as a loaded picture's transparent pixels do. No key: none.
    void keyFromSurface();

    /// Copies sourceRect of this picture to (x, y) of destination (nullptr: the back
    /// buffer). Returns the fast blit's result code. Destination-keyed blits are emulated
    /// on drivers without destination keys (always onto the back buffer).
    platform::Result blit(std::int32_t x, std::int32_t y, Picture* destination,
                          const platform::Rect* sourceRect, std::uint32_t flags);

    /// Paints one line of UTF-8 text at rect's top-left; measure first sets rect's right and
    /// bottom to fit it. dc nullptr: the surface's own, for this call. font nullptr: the
    /// font selected into dc (the default font, unless the caller selected another); a font
    /// given is selected for this call only.
    void drawText(const char* text, platform::Rect* rect, bool measure, platform::ColorRef colour,
                  platform::DeviceContext* dc, const Font* font = nullptr);
    /// Clears the text's box (measured, and widened by the shadow offset when shadowed) to
    /// the transparent colour, then paints the shadow and the text, in font as drawText.
    void drawTextBox(const char* text, platform::Rect* rect, bool measure,
                     platform::ColorRef colour, platform::DeviceContext* dc, bool shadow,
                     std::int32_t shadowOffset, const Font* font = nullptr);

private:
    platform::Surface* surface = nullptr;
    std::string fileName;  // named in the reasons of failures to paint its images
    platform::ColorRef transparentColour = 0;
    platform::ColorKey colourKey{};
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool keyFromFile = false;  // the file's transparent pixels hold colourKey
};

/// Screen-sized scratch picture of emulated destination-keyed blits; made by the first one.
extern Picture* emulationPicture;

/// @}

}  // namespace orvex
#pragma GCC visibility pop
