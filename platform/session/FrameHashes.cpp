#include "platform/session/FrameHashes.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// Debian's libxxhash in its header-only form: nothing to link, and a build without the
// system's libraries (the web) compiles it all the same.
#define XXH_INLINE_ALL
#include <xxhash.h>

#include "platform/PrintableText.h"
#include "platform/session/RgbRows.h"
#include "platform/session/SettingFile.h"

namespace orvex::platform {

namespace {

struct HashFile {
    SettingFile file;
    std::string path;
    std::uint32_t flips = 0;
    std::vector<std::uint8_t> row;
};

// Never destroyed: the display may be released during static destruction.
HashFile& hashFile() {
    static auto* h = new HashFile;
    return *h;
}

}  // namespace

std::uint64_t frameHash(const Surface::Impl& picture, const Palette* palette) {
    XXH64_state_t hash;
    XXH64_reset(&hash, 0);
    std::vector<std::uint8_t>& row = hashFile().row;
    row.resize(std::size_t(picture.width) * 3);
    for (std::int32_t y = 0; y < picture.height; ++y) {
        surfaceRowRgb(picture, palette, y, row.data());
        XXH64_update(&hash, row.data(), row.size());
    }
    return XXH64_digest(&hash);
}

bool openFrameHashes() {
    closeFrameHashes();
    const char* path = std::getenv("ORVEX_FRAME_HASHES");
    if (!path || !*path) return true;  // empty: not asked for
    HashFile& h = hashFile();
    if (!h.file.create("ORVEX_FRAME_HASHES", path)) return false;
    h.path = path;
    return true;
}

void hashFlip(const Surface::Impl& front, const Palette* palette) {
    HashFile& h = hashFile();
    if (!h.file.isOpen()) return;
    ++h.flips;
    const std::uint64_t value = frameHash(front, palette);
    char line[48];
    const int size =
        std::snprintf(line, sizeof line, "%" PRIu32 " %016" PRIx64 "\n", h.flips, value);
    // Written line by line, no buffer between: a run that dies still leaves the flips it showed.
    std::string reason;
    if (!h.file.append(line, std::size_t(size), &reason)) {
        reportOutputFailure("ORVEX_FRAME_HASHES " + printable(h.path) +
                            ": writing failed at flip " + std::to_string(h.flips) + " (" + reason +
                            "); no more hashes are written");
        h.file.close();
    }
}

void closeFrameHashes() {
    HashFile& h = hashFile();
    h.file.close();
    h.path.clear();
    h.flips = 0;
}

}  // namespace orvex::platform
