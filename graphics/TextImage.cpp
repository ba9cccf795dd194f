/*
 * Paints a line of text into a picture and records what the paint was made from. setText checks
 * that record through stillPainted and calls repaint only on a difference. repaint draws, then
 * fills the record again, and throws when there is no picture.
 */
#include "graphics/TextImage.h"

#include "core/Exception.h"
#include "graphics/Picture.h"

namespace orvex {

TextImage::TextImage(Picture* target, std::int32_t x, std::int32_t y, const char* initialText,
                     const Font* initialFont)
    : Image(target, x, y, x, y), text(initialText) {
    font = initialFont;
    repaint();
}

TextImage::~TextImage() = default;

void TextImage::setText(const char* newText) {
    // Taken even when the paint is skipped, since the caller may free the old buffer afterwards.
    text = newText;
    if (!stillPainted(newText)) repaint();
}

// Null counts as the standard font, so naming that font outright forces no repaint.
std::uint64_t TextImage::fontSerial() const { return (font ? *font : Font::standard()).serial(); }

bool TextImage::stillPainted(const char* newText) const {
    if (!painted.valid || !picture || picture != painted.picture) return false;
    const platform::Surface* surface = picture->getSurface();
    // An 8-bit picture's values are read through a palette that may change under them.
    if (!surface || surface != painted.surface ||
        surface->format() == platform::PixelFormat::Indexed8)
        return false;
    return surface->changeCount() == painted.changes && painted.text == (newText ? newText : "") &&
           rect->left == painted.rect.left && rect->top == painted.rect.top &&
           rect->right == painted.rect.right && rect->bottom == painted.rect.bottom &&
           textColour == painted.textColour &&
           picture->getTransparentColour() == painted.transparentColour &&
           fixedSize == painted.fixedSize && shadow == painted.shadow &&
           fontSerial() == painted.fontSerial;
}

void TextImage::repaint() {
    // If the drawing throws, the record stays invalid and the next setText paints again.
    painted.valid = false;
    if (!picture) throw Exception("Unable to obtain device context to draw text.");
    platform::Rect box{rect->left, rect->top, rect->right, rect->bottom};
    picture->drawTextBox(text, &box, !fixedSize, textColour, nullptr, shadow, 5, font);
    *rect = ImageRect{box.left, box.top, box.right, box.bottom};

    // The characters are copied because the caller may rewrite its buffer in place.
    painted.text = text ? text : "";
    painted.rect = *rect;
    painted.picture = picture;
    painted.surface = picture->getSurface();
    // Read after the drawing, whose own changes would otherwise make the next setText repaint.
    painted.changes = painted.surface ? painted.surface->changeCount() : 0;
    painted.textColour = textColour;
    painted.transparentColour = picture->getTransparentColour();
    painted.fixedSize = fixedSize;
    painted.shadow = shadow;
    painted.fontSerial = fontSerial();
    painted.valid = true;
}

}  // namespace orvex
