/*
 * Turns a draw that cannot go ahead into one reported reason followed by an exception. drawImage
 * hands its image to failPaint, whose checks run from the pointer outward: image, rectangle,
 * picture, then engine start-up. Each check relies on the earlier ones having passed, so their
 * order must stay. Only the last branch has both a rectangle and a picture to compare, and there
 * misfitReason decides between a geometric explanation and the platform's own.
 */
#include "graphics/PaintFailure.h"

#include <cstdint>

#include "core/BaseInit.h"
#include "core/Exception.h"
#include "core/FailureReason.h"
#include "graphics/Image.h"
#include "graphics/Picture.h"
#include "graphics/TextImage.h"

namespace orvex {

namespace {

constexpr const char* kCall = "drawImage";

std::string size(std::int32_t width, std::int32_t height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

// As the constructor takes it: left, top, right, bottom.
std::string rectangle(const ImageRect& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
           std::to_string(r.right) + ", " + std::to_string(r.bottom) + ")";
}

// Right and bottom are exclusive, so they may equal the picture's size: (0, 0, 64, 64) is inside a
// 64x64 picture, (0, 0, 65, 64) is not. The order of the edges is not tested here.
bool inside(const ImageRect& r, const Picture& picture) {
    return r.left >= 0 && r.top >= 0 && r.right <= picture.getWidth() &&
           r.bottom <= picture.getHeight();
}

}  // namespace

std::string describePicture(const Picture& picture) {
    const std::string dimensions = size(picture.getWidth(), picture.getHeight());
    if (picture.getFileName().empty()) return dimensions + " picture";
    return "picture \"" + picture.getFileName() + "\" (" + dimensions + ")";
}

// Dereferences both the rectangle and the picture, so neither may be null; failPaint rules those
// cases out before it calls.
std::string misfitReason(const Image& image) {
    const ImageRect& r = *image.rect;
    const Picture& picture = *image.picture;
    if (const auto* text = dynamic_cast<const TextImage*>(&image)) {
        if (inside(r, picture)) return "";
        // The size measured for the text (its shadow included) against its canvas.
        return std::string("text \"") + (text->getText() ? text->getText() : "") + "\" measures " +
               size(r.right - r.left, r.bottom - r.top) + " at (" + std::to_string(r.left) + ", " +
               std::to_string(r.top) + ") and does not fit its " + describePicture(picture);
    }
    // Right and bottom are edges: a width and height given in their place turn it inside out.
    if (r.right < r.left || r.bottom < r.top) {
        // A 32x32 tile at (40, 40) given as (40, 40, 32, 32) ends here, since right 32 is less
        // than left 40.
        return "image " + rectangle(r) + " of its " + describePicture(picture) +
               " is inside out: right and bottom are edges, not a width and height";
    }
    if (inside(r, picture)) return "";
    return "image " + rectangle(r) + " reaches outside its " + describePicture(picture);
}

void failPaint(const Image* image) {
    if (image == nullptr) {
        reportReason(std::string(kCall) + ": no image (a null pointer)");
    } else if (image->rect == nullptr) {
        reportReason(std::string(kCall) + ": the image has no rectangle");
    } else if (image->picture == nullptr) {
        reportReason(std::string(kCall) + ": image " + rectangle(*image->rect) +
                     " has no picture (none was given, or it has been deleted)");
    } else if (!baseInitDone()) {
        reportNeedsBaseInit(kCall);
    } else {
        // An empty misfit means the rectangle is not to blame. The platform's reason then belongs
        // to the failed blit, because drawImage clears the error detail just before blitting.
        const std::string misfit = misfitReason(*image);
        if (!misfit.empty())
            reportReason(std::string(kCall) + ": " + misfit);
        else
            reportPlatformReason();
    }
    throw Exception("Unable to paint image (probably a sprite)");
}

}  // namespace orvex
