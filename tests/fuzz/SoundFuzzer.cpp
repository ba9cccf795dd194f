// libFuzzer target: any bytes as a sound file (WAV or OGG Vorbis, by content) and as a
// music track, whose stream is played through a loop.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"

namespace {

// Writes each input to a scratch file and runs two audio readers over it, trapping when a result
// breaks its rules. LLVMFuzzerInitialize runs once beforehand to silence std::cerr and set
// casePath, a file overwritten by each input. That file is loaded as a whole sound, then opened
// separately as a stream.
struct Discard : std::streambuf {
    int overflow(int c) override { return c; }
};

std::string casePath;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Static because std::cerr keeps the pointer after this function returns.
    static Discard discard;
    std::cerr.rdbuf(&discard);
    // The process id keeps fuzzers running side by side off each other's file.
    casePath = "/tmp/orvex-fuzz-" + std::to_string(getpid()) + ".ogg";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(casePath.c_str(), "wb");
    if (!file) return 0;
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);

    std::vector<float> frames;
    std::string why;
    if (orvex::platform::loadSoundFile(casePath.c_str(), &frames, &why) && frames.size() % 2 != 0)
        __builtin_trap();
    if (orvex::platform::OggStream* stream =
            orvex::platform::openOggStream(casePath.c_str(), &why)) {
        orvex::platform::setOggStreamLoop(stream, 0);
        std::vector<float> piece(2 * 1024);
        for (int i = 0; i < 16; ++i) {
            orvex::platform::readOggStream(stream, piece.data(), 1024);
            for (float s : piece)
                if (!std::isfinite(s) || std::fabs(s) > 2.5f) __builtin_trap();
        }
        orvex::platform::closeOggStream(stream);
    }
    return 0;
}
