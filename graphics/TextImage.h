/// @file
/// A line of text painted into an area of a Picture, drawn like any other image.
#pragma once
#pragma GCC visibility push(default)

#include <cstdint>
#include <string>

#include "graphics/Font.h"
#include "graphics/Image.h"
#include "platform/platform.h"

namespace orvex {

/// @addtogroup text
/// @{

/// A line of UTF-8 text painted into an area of a Picture (at x, y, measured to fit), drawn
/// like any other image. The picture is shared, not owned.
class TextImage : public Image {
public:
    /// The text is not copied: the caller keeps it alive until setText or deletion. font
    /// (nullptr: Font::standard()) is borrowed, as the font setting below.
    TextImage(Picture* picture, std::int32_t x, std::int32_t y, const char* text,
              const Font* font = nullptr);
    ~TextImage() override;

    /// Itself.
    TextImage* getImage() override { return this; }

    /// Shows newText (not copied: keep it alive), repainting and, unless fixedSize, remeasuring.
    /// The same characters as the last paint, with nothing changed since (the settings
    /// below, the rectangle, the picture's transparent colour, its pixels), are left as
    /// they stand: a readout set every frame is painted only when it changes.
    void setText(const char* newText);
    /// Paints the current text again, with the current colour and shadow.
    void repaint();
    /// The text shown (the caller's pointer).
    const char* getText() const { return text; }

    /// @name Settings, which take effect at the next setText or repaint
    /// @{
    bool fixedSize = false;                      ///< true: keep the rectangle, clip the text
    platform::ColorRef textColour = 0x00FFFFFF;  ///< 0x00BBGGRR; white unless set
    bool shadow = true;                          ///< dark copy 5 pixels right and down
    /// The font (nullptr: Font::standard()); borrowed, so it must outlive the image or be
    /// replaced before it goes.
    const Font* font = nullptr;
    /// @}

private:
    // What the last paint was made from, and the picture's change count once it was done.
    struct Painted {
        bool valid = false;
        std::string text;
        ImageRect rect{0, 0, 0, 0};
        const Picture* picture = nullptr;
        const platform::Surface* surface = nullptr;
        std::uint64_t changes = 0;
        platform::ColorRef textColour = 0, transparentColour = 0;
        bool fixedSize = false, shadow = false;
        std::uint64_t fontSerial = 0;
    };
    bool stillPainted(const char* newText) const;
    std::uint64_t fontSerial() const;

    const char* text;
    Painted painted;
};

/// @}

}  // namespace orvex
#pragma GCC visibility pop
