#include "platform/session/FrameHashes.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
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
    std::FILE* file = nullptr;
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
    h.file = createSettingFile("ORVEX_FRAME_HASHES", path);
    if (!h.file) return false;
    h.path = path;
    return true;
}

void hashFlip(const Surface::Impl& front, const Palette* palette) {
    HashFile& h = hashFile();
    if (!h.file) return;
    ++h.flips;
    const std::uint64_t value = frameHash(front, palette);
    // Flushed line by line: a run that dies still leaves the flips it showed.
    if (std::fprintf(h.file, "%" PRIu32 " %016" PRIx64 "\n", h.flips, value) < 0 ||
        std::fflush(h.file) != 0) {
        std::cerr << "ORVEX_FRAME_HASHES " << printable(h.path) << ": writing failed at flip "
                  << h.flips << " (" << std::strerror(errno) << "); no more hashes are written"
                  << std::endl;
        std::fclose(h.file);
        h.file = nullptr;
    }
}

void closeFrameHashes() {
    HashFile& h = hashFile();
    if (h.file) std::fclose(h.file);
    h.file = nullptr;
    h.path.clear();
    h.flips = 0;
}

}  // namespace orvex::platform
