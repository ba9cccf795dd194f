// Writes the fuzzer's starting corpus (the valid BMP and PNG files and a share of the
// broken ones) into the folder given.
#include <cstdio>
#include <string>

#include "MalformedBitmaps.h"
#include "MalformedPngs.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    int written = 0;
    auto write = [&](const orvex::testing::NamedFile& f, const char* extension) {
        const std::string path = std::string(argv[1]) + "/" + f.name + extension;
        if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
            if (!f.bytes.empty()) std::fwrite(f.bytes.data(), 1, f.bytes.size(), out);
            std::fclose(out);
            ++written;
        }
    };
    for (const auto& f : orvex::testing::validBitmaps()) write(f, ".bmp");
    int i = 0;
    for (const auto& f : orvex::testing::malformedBitmaps())
        if (i++ % 10 == 0) write(f, ".bmp");
    for (const auto& f : orvex::testing::validPngs()) write(f, ".png");
    i = 0;
    for (const auto& f : orvex::testing::malformedPngs())
        if (i++ % 10 == 0 && f.bytes.size() < 65536) write(f, ".png");
    std::printf("%d seed files\n", written);
    return 0;
}
