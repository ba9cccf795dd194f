// Painting text into a picture with the surface's device context.
#include "core/Exception.h"
#include "core/FailureReason.h"
#include "graphics/Font.h"
#include "graphics/HeldDeviceContext.h"
#include "graphics/Picture.h"

namespace orvex {

using namespace platform;

namespace {

constexpr ColorRef kShadowColour = 0x00111111;

// Sets rect's right and bottom to fit the text without painting anything. The error detail is
// cleared first so that a reason reported here comes from this call and not an earlier one.
void measureText(DeviceContext* dc, const char* text, Rect* rect) {
    clearErrorDetail();
    if (dc->drawText(text, -1, rect, kDtCalcRect | kDtSingleLine) == 0) {
        reportPlatformReason();
        throw Exception("Unable to work out size of text on the device context.");
    }
}

// Selects font (when one is given) into the context. A context the caller lent gets its own
// selection back when this goes; one the call took itself is given back, and gone, before.
class SelectedFont {
public:
    // dc_ doubles as the restore flag: it stays null unless a font was given and the context is
    // lent, and then the destructor leaves the context alone.
    SelectedFont(DeviceContext* dc, const orvex::Font* font, bool lent)
        : dc_(font && lent ? dc : nullptr), previous_(nullptr) {
        if (!font) return;
        const platform::Font* previous = dc->selectFont(font->handle());
        if (dc_) previous_ = previous;
    }
    ~SelectedFont() {
        if (dc_) dc_->selectFont(previous_);
    }
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;

private:
    DeviceContext* dc_;
    const platform::Font* previous_;
};

}  // namespace

void Picture::drawText(const char* text, Rect* rect, bool measure, ColorRef colour,
                       DeviceContext* dc, const orvex::Font* font) {
    if (!text) text = "";
    HeldDeviceContext own(surface);
    if (!dc) {
        if (!own.acquire()) throw Exception("Unable to obtain device context to draw text.");
        dc = own.get();
    }
    // own stays empty when the caller passed a context, so an empty own marks the context as lent.
    const SelectedFont selected(dc, font, own.get() == nullptr);
    if (dc->setTextColor(colour) == kInvalidColor) throw Exception("Unable to set text color.");
    if (dc->setBkMode(kBkTransparent) == 0)
        throw Exception("Unable to set background text drawing mode.");
    if (measure) measureText(dc, text, rect);
    clearErrorDetail();
    if (dc->drawText(text, -1, rect, kDtSingleLine) == 0) {
        reportPlatformReason();
        throw Exception("Unable to paint text onto device context.");
    }
    // Released by hand so that a failure can be thrown. release() forgets the context before
    // giving it back, so own's destructor does not return it a second time; the throws above leave
    // that job to the destructor.
    if (own.get() && !own.release())
        throw Exception("Unable to release device context after drawing text.");
}

void Picture::drawTextBox(const char* text, Rect* rect, bool measure, ColorRef colour,
                          DeviceContext* dc, bool shadow, std::int32_t shadowOffset,
                          const orvex::Font* font) {
    if (!text) text = "";
    // Copied before measuring widens rect, so the text itself is drawn in the caller's original
    // box, while the caller gets the widened one back.
    Rect saved = *rect;
    HeldDeviceContext own(surface);
    if (!dc) {
        if (!own.acquire()) throw Exception("Unable to obtain device context to draw text.");
        dc = own.get();
    }
    const SelectedFont selected(dc, font, own.get() == nullptr);
    if (measure) {
        measureText(dc, text, rect);
        // Text measuring 40x16 at (0, 0) with a shadow offset of 2 gives the box (0, 0, 42, 18),
        // which also holds the shadow drawn from (2, 2).
        if (shadow) {
            rect->right += shadowOffset;
            rect->bottom += shadowOffset;
        }
    }

    Brush* brush = createSolidBrush(transparentColour);
    if (!brush) throw Exception("Unable to create solid brush to prepare text painting.");
    // The result is kept until the brush has been deleted, so a failed fill does not leak it.
    const bool filled = dc->fillRect(*rect, brush);
    deleteBrush(brush);
    if (!filled) throw Exception("Unable to fill region ready for text painting.");

    // The shadow goes first so that the text paints over it where they overlap.
    if (shadow) {
        Rect shadowBox = *rect;
        shadowBox.left += shadowOffset;
        shadowBox.top += shadowOffset;
        // Passing dc on makes the nested call treat it as lent: it neither takes nor releases a
        // context, and any font it selects is swapped back on return.
        drawText(text, &shadowBox, measure, kShadowColour, dc, font);
    }
    drawText(text, &saved, measure, colour, dc, font);
    if (own.get() && !own.release())
        throw Exception("Unable to release device context after drawing text.");
}

}  // namespace orvex
