// Test support for sound: WAV files made by the tests, the headless capture read back, and
// a game on the headless driver whose audio goes to a capture file.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/LittleEndian.h"
#include "platform/testing/HeadlessControls.h"
#include "sound/Output.h"
#include "support/HeadlessGame.h"
#include "support/ReadBack.h"
#include "support/TempFolder.h"

namespace orvex::testing {

constexpr int kRate = 48000;
constexpr int kFramesPerMs = kRate / 1000;

// A PCM WAV of 8 or 16 bits; samples are interleaved and given as 16-bit values (8-bit
// files keep their top byte).
inline std::vector<std::uint8_t> wavBytes(int channels, int rate, int bits,
                                          const std::vector<std::int16_t>& samples) {
    const std::uint32_t dataBytes = std::uint32_t(samples.size()) * std::uint32_t(bits / 8);
    std::vector<std::uint8_t> out;
    for (char c : std::string("RIFF")) out.push_back(std::uint8_t(c));
    platform::appendLe32(out, 36 + dataBytes);
    for (char c : std::string("WAVEfmt ")) out.push_back(std::uint8_t(c));
    platform::appendLe32(out, 16);
    platform::appendLe16(out, 1);
    platform::appendLe16(out, std::uint16_t(channels));
    platform::appendLe32(out, std::uint32_t(rate));
    platform::appendLe32(out, std::uint32_t(rate * channels * bits / 8));
    platform::appendLe16(out, std::uint16_t(channels * bits / 8));
    platform::appendLe16(out, std::uint16_t(bits));
    for (char c : std::string("data")) out.push_back(std::uint8_t(c));
    platform::appendLe32(out, dataBytes);
    for (std::int16_t s : samples) {
        if (bits == 8)
            out.push_back(std::uint8_t((s >> 8) + 128));
        else
            platform::appendLe16(out, std::uint16_t(s));
    }
    return out;
}

inline bool writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

// A mono 48 kHz 16-bit sound holding one value for the given length: easy to find and
// to measure in a mix.
inline std::vector<std::uint8_t> levelWav(std::int16_t level, int frames) {
    return wavBytes(1, kRate, 16, std::vector<std::int16_t>(std::size_t(frames), level));
}

// Left and right samples of a capture, as written.
struct Capture {
    bool valid = false;
    std::string problem;
    std::vector<std::int16_t> left, right;
    std::size_t frames() const { return left.size(); }
};

inline Capture readCapture(const std::string& path) {
    Capture c;
    const std::vector<std::uint8_t> b = readBytes(path);
    if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 16) != "WAVEfmt ") {
        c.problem = "no WAV header";
        return c;
    }
    if (platform::readLe16(&b[20]) != 1 || platform::readLe16(&b[22]) != 2 ||
        platform::readLe32(&b[24]) != std::uint32_t(kRate) || platform::readLe16(&b[34]) != 16) {
        c.problem = "not 16-bit stereo PCM at 48 kHz";
        return c;
    }
    const std::uint32_t data = platform::readLe32(&b[40]);
    if (platform::readLe32(&b[4]) != 36 + data || b.size() != 44 + std::size_t(data)) {
        c.problem = "sizes in the header disagree with the file";
        return c;
    }
    for (std::size_t at = 44; at + 4 <= b.size(); at += 4) {
        c.left.push_back(std::int16_t(platform::readLe16(&b[at])));
        c.right.push_back(std::int16_t(platform::readLe16(&b[at + 2])));
    }
    c.valid = true;
    return c;
}

// A headless game whose audio is captured into a file of the temp folder. Every test runs
// in a process of its own (ctest runs them so), which owns the one sound output.
class CapturedGame {
public:
    explicit CapturedGame(TempFolder& temp, bool runInit = true) : path(temp.file("capture.wav")) {
        setenv("ORVEX_AUDIO_CAPTURE", path.c_str(), 1);
        game.reset(new HeadlessGame(800, 600, 16, runInit));
    }
    ~CapturedGame() { unsetenv("ORVEX_AUDIO_CAPTURE"); }

    // Moves the virtual clock on.
    void advanceMs(std::uint32_t ms) { platform::headless::advance(ms); }
    std::uint32_t now() const { return platform::headless::now(); }
    // Closes the output (rendering up to the present) and reads what was written.
    Capture finish() {
        mixing::closeOutput();
        return readCapture(path);
    }
    HeadlessGame& operator*() { return *game; }

    std::string path;

private:
    std::unique_ptr<HeadlessGame> game;
};

}  // namespace orvex::testing
