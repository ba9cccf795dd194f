#include "graphics/TextImage.h"

#include "core/Exception.h"
#include "graphics/Picture.h"

namespace orvex {

TextImage::TextImage(Picture* target, std::int32_t x, std::int32_t y, const char* initialText)
    : Image(target, x, y, x, y), text(initialText) {
    repaint();
}

TextImage::~TextImage() = default;

void TextImage::setText(const char* newText) {
    text = newText;
    repaint();
}

void TextImage::repaint() {
    if (!picture) throw Exception("Unable to obtain device context to draw text.");
    platform::Rect box{rect->left, rect->top, rect->right, rect->bottom};
    picture->drawTextBox(text, &box, !fixedSize, textColour, nullptr, shadow, 5);
    *rect = ImageRect{box.left, box.top, box.right, box.bottom};
}

}  // namespace orvex
