// libFuzzer target: any bytes as a bitmap file, through the picture loader (own size and
// stretched) and the palette reader.
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <streambuf>
#include <string>

#include <unistd.h>

#include "graphics/BitmapLoading.h"
#include "support/HeadlessGame.h"

namespace {

// Has no buffer, so each character comes to overflow, and returning it reports success: the
// streams swallow the loader's messages without going into a failed state.
struct Discard : std::streambuf {
    int overflow(int c) override { return c; }
};

std::string casePath;

}  // namespace

// Runs once before the inputs. The statics must outlive this call, as later inputs still use the
// streams and the headless game. The process id in the path keeps parallel fuzzers from
// overwriting each other's file.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static Discard discard;
    std::cout.rdbuf(&discard);
    std::cerr.rdbuf(&discard);
    static orvex::testing::HeadlessGame game(320, 240, 16);
    casePath = "/tmp/orvex-fuzz-" + std::to_string(getpid()) + ".bmp";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(casePath.c_str(), "wb");
    if (!file) return 0;
    // An empty input still leaves an empty file to be loaded.
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);

    for (std::int32_t side : {0, 7}) {
        if (orvex::platform::Surface* s =
                orvex::DDLoadBitmap(orvex::directDraw, casePath.c_str(), side, side)) {
            // A surface without area is made a crash, so that libFuzzer reports the input.
            if (s->width() <= 0 || s->height() <= 0) __builtin_trap();
            s->release();
        }
    }
    orvex::platform::PaletteEntries entries = orvex::platform::colourCube();
    orvex::readPaletteFile(casePath.c_str(), entries);
    if (orvex::platform::Palette* p =
            orvex::loadPaletteFromBitmap(orvex::directDraw, casePath.c_str()))
        p->release();
    return 0;
}
