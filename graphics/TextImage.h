// A line of text painted into an area of a Picture, drawn like any other image.
#pragma once

#include <cstdint>

#include "graphics/Image.h"
#include "platform/platform.h"

namespace orvex {

class TextImage : public Image {
public:
    // The text is not copied: the caller keeps it alive until setText or deletion.
    TextImage(Picture* picture, std::int32_t x, std::int32_t y, const char* text);
    ~TextImage() override;

    TextImage* getImage() override { return this; }

    void setText(const char* newText);
    void repaint();
    const char* getText() const { return text; }

    // Take effect at the next setText or repaint.
    bool fixedSize = false;  // true: keep the rectangle, clip the text
    platform::ColorRef textColour = 0x00FFFFFF;
    bool shadow = true;  // dark copy 5 pixels right and down

private:
    const char* text;
};

}  // namespace orvex
