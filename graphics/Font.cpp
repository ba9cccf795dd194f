/*
 * Loads a platform font from a file or a family and measures text with it. A constructor either
 * ends with a live handle and a new serial or throws, so the measuring methods use the handle
 * unchecked. Loading and measuring clear the old error detail first, then report the platform's
 * reason before throwing.
 */
#include "graphics/Font.h"

#include <string>

#include "core/Exception.h"
#include "core/FailureReason.h"
#include "platform/system/AssetFiles.h"

namespace orvex {

namespace {

constexpr const char* kLoadFailed = "Unable to load font";

// Increments before returning, so the first font gets 1 and a later font never repeats an earlier
// number.
std::uint64_t nextSerial() {
    static std::uint64_t last = 0;
    return ++last;
}

}  // namespace

Font::Font(FontFile file, std::int32_t pixels, FontStyle style) {
    std::string path, reason;
    if (!file.name || !platform::findAssetFile(file.name, &path, &reason)) {
        reportReason(file.name ? reason : "no font file named");
        throw Exception(kLoadFailed);
    }
    platform::clearErrorDetail();
    handle_ = platform::createFontFromFile(path.c_str(), pixels, std::uint32_t(style));
    if (!handle_) {
        reportPlatformReason();
        // The destructor does not run after this throw; the handle is null, so nothing is left to
        // free.
        throw Exception(kLoadFailed);
    }
    serial_ = nextSerial();
}

Font::Font(FontFamily family, std::int32_t pixels, FontStyle style) {
    platform::clearErrorDetail();
    handle_ = platform::createFontFromFamily(family.name, pixels, std::uint32_t(style));
    if (!handle_) {
        reportPlatformReason();
        throw Exception(kLoadFailed);
    }
    serial_ = nextSerial();
}

Font::~Font() { platform::deleteFont(handle_); }

const Font& Font::standard() {
    // Built on the first call; if that throws, the next call tries again.
    static const Font font;
    return font;
}

TextSize Font::measure(const char* text) const {
    TextSize size;
    platform::clearErrorDetail();
    if (!platform::getTextExtent(handle_, text ? text : "", &size.width, &size.height)) {
        reportPlatformReason();
        throw Exception("Unable to work out size of text.");
    }
    return size;
}

platform::TextMetrics Font::metrics() const {
    platform::TextMetrics m;
    platform::clearErrorDetail();
    if (!platform::getTextMetrics(handle_, &m)) {
        reportPlatformReason();
        throw Exception("Unable to work out size of text.");
    }
    return m;
}

// Asks the platform afresh on each call, so it can throw.
std::int32_t Font::lineHeight() const { return metrics().height; }
std::int32_t Font::ascent() const { return metrics().ascent; }
std::int32_t Font::descent() const { return metrics().descent; }

}  // namespace orvex
