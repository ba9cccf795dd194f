// Writes the Tiled fuzzer's starting corpus (the valid maps and a share of the broken
// ones) into the folder given.
#include <cstdio>
#include <string>

#include "MalformedMaps.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    int written = 0;
    auto write = [&](const orvex::testing::MapText& m) {
        const std::string path = std::string(argv[1]) + "/" + m.name;
        if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
            std::fwrite(m.text.data(), 1, m.text.size(), out);
            std::fclose(out);
            ++written;
        }
    };
    for (const auto& m : orvex::testing::validMaps()) write(m);
    int i = 0;
    for (const auto& m : orvex::testing::malformedMaps())
        if (i++ % 20 == 0) write(m);
    std::printf("%d seed files\n", written);
    return 0;
}
