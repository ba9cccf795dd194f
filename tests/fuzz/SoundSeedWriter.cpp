// Writes the sound fuzzer's seeds into a folder: a valid OGG Vorbis file and the
// generated broken ones of MalformedSounds.h.
#include <cstdio>
#include <string>

#include "MalformedSounds.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    using namespace orvex::testing;
    std::vector<NamedOgg> seeds = malformedOggs();
    seeds.push_back({"valid", oggBytes(2, 48000, sineSamples(2, 48000, 440.0, 0.5f, 4800))});
    for (const NamedOgg& s : seeds) {
        const std::string path = std::string(argv[1]) + "/" + s.name + ".ogg";
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) return 1;
        std::fwrite(s.bytes.data(), 1, s.bytes.size(), f);
        std::fclose(f);
    }
    return 0;
}
