/// @file
/// A line of text painted into an area of a Picture, drawn like any other image.
#pragma once

#include <cstdint>

#include "graphics/Image.h"
#include "platform/platform.h"

namespace orvex {

/// A line of text painted into an area of a Picture (at x, y, measured to fit), drawn
/// like any other image. The picture is shared, not owned.
class TextImage : public Image {
public:
    /// The text is not copied: the caller keeps it alive until setText or deletion.
    TextImage(Picture* picture, std::int32_t x, std::int32_t y, const char* text);
    ~TextImage() override;

    /// Itself.
    TextImage* getImage() override { return this; }

    /// Shows newText (not copied: keep it alive), repainting and, unless fixedSize, remeasuring.
    void setText(const char* newText);
    /// Paints the current text again, with the current colour and shadow.
    void repaint();
    /// The text shown (the caller's pointer).
    const char* getText() const { return text; }

    /// Take effect at the next setText or repaint.
    bool fixedSize = false;                      ///< true: keep the rectangle, clip the text
    platform::ColorRef textColour = 0x00FFFFFF;  ///< 0x00BBGGRR; white unless set
    bool shadow = true;                          ///< dark copy 5 pixels right and down

private:
    const char* text;
};

}  // namespace orvex
