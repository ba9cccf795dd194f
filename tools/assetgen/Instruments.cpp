#include "Instruments.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "Noise.h"

namespace orvex::assetgen {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kDrumRate = 16574.0;  // Amiga playback rate of C-3

// Scales to a peak of `peak` and converts; the first two bytes stay 0 as trackers expect.
ModSample finish(const char* name, const std::vector<double>& wave, double peak,
                 std::uint8_t volume, std::uint32_t loopStart = 0, std::uint32_t loopLength = 0) {
    double top = 1e-9;
    for (double v : wave) top = std::max(top, std::fabs(v));
    ModSample s;
    s.name = name;
    s.volume = volume;
    s.loopStart = loopStart;
    s.loopLength = loopLength;
    s.data.reserve(wave.size() + 2);
    s.data.push_back(0);
    s.data.push_back(0);
    for (double v : wave)
        s.data.push_back(
            static_cast<std::int8_t>(std::lround(std::clamp(v / top * peak, -127.0, 127.0))));
    if (s.data.size() % 2) s.data.push_back(0);
    if (loopLength > 0) s.loopStart += 2;  // the two leading zero bytes
    return s;
}

// A sum of partials, each a whole number of cycles per `period` samples, so the wave
// repeats exactly every `period` samples and any stretch of that length loops cleanly.
double partials(const std::vector<std::pair<int, double>>& parts, int i, int period) {
    double v = 0;
    for (const auto& [cycles, amp] : parts) v += amp * std::sin(kTwoPi * cycles * i / period);
    return v;
}

}  // namespace

ModSample makeBass() {
    const int cycle = 64, attack = 2048, loop = 4 * cycle;
    std::vector<double> wave(attack + loop);
    for (int i = 0; i < static_cast<int>(wave.size()); ++i) {
        double t = std::min(1.0, static_cast<double>(i) / attack);
        // The filter closes over the attack: upper partials fade to a warm sustain.
        double open = 1.0 - t;
        double v = 0.9 * std::sin(kTwoPi * i / cycle);
        for (int h = 2; h <= 10; ++h) {
            double weight =
                (1.0 / h) * (0.35 + 0.65 * open) * std::exp(-(h - 2) * (0.45 - 0.3 * open));
            v += weight * std::sin(kTwoPi * h * i / cycle);
        }
        double env = i < 40 ? i / 40.0 : 0.6 + 0.4 * (1.0 - t) * (1.0 - t);
        wave[i] = v * env;
    }
    return finish("orvex bass", wave, 118, 64, attack, loop);
}

ModSample makeLead() {
    const int period = 4096, attack = 1024;  // 128 cycles of 32 samples in the loop
    std::vector<std::pair<int, double>> parts;
    for (int h = 1; h <= 12; ++h) {
        double amp = (h % 2 ? 1.0 : 0.45) / h;
        parts.push_back({128 * h, amp});
        parts.push_back({129 * h, 0.35 * amp});  // a second voice 13 cents sharp
    }
    std::vector<double> wave(attack + period);
    for (int i = 0; i < static_cast<int>(wave.size()); ++i) {
        double env =
            i < 60 ? i / 60.0 : (i < attack ? 1.0 - 0.2 * (i - 60.0) / (attack - 60.0) : 0.8);
        wave[i] = env * partials(parts, i % period, period);
    }
    return finish("orvex lead", wave, 110, 40, attack, period);
}

ModSample makePad(bool minor) {
    const int period = 4096, attack = 2048;
    // Root 128 cycles; just third (160, or 154 for minor) and fifth (192), each doubled
    // one cycle sharp for a slow chorus, plus the root an octave down.
    const int voices[4] = {64, 128, minor ? 154 : 160, 192};
    const double gain[4] = {0.5, 1.0, 0.8, 0.8};
    std::vector<std::pair<int, double>> parts;
    for (int v = 0; v < 4; ++v) {
        for (int h = 1; h <= 5; ++h) {
            if (voices[v] * h >= period / 2 - 8) break;
            double amp = gain[v] / std::pow(h, 1.6);
            parts.push_back({voices[v] * h, amp});
            parts.push_back({(voices[v] + 1) * h, 0.7 * amp});
        }
    }
    std::vector<double> wave(attack + period);
    for (int i = 0; i < static_cast<int>(wave.size()); ++i) {
        double t = std::min(1.0, static_cast<double>(i) / attack);
        double env = std::sin(0.5 * 3.141592653589793 * t);
        wave[i] = env * partials(parts, i % period, period);
    }
    return finish(minor ? "orvex pad minor" : "orvex pad major", wave, 112, 30, attack, period);
}

ModSample makeBell() {
    const int length = 6400, cycle = 32;
    std::vector<double> wave(length);
    for (int i = 0; i < length; ++i) {
        double t = static_cast<double>(i) / length;
        double v = std::sin(kTwoPi * i / cycle) * std::exp(-4.0 * t) +
                   0.35 * std::sin(kTwoPi * 2 * i / cycle) * std::exp(-9.0 * t) +
                   0.18 * std::sin(kTwoPi * 3 * i / cycle) * std::exp(-16.0 * t) +
                   0.12 * std::sin(kTwoPi * 4 * i / cycle) * std::exp(-24.0 * t);
        double attack = std::min(1.0, i / 24.0);
        wave[i] = v * attack * (1.0 - t);
    }
    return finish("orvex bell", wave, 116, 34);
}

ModSample makeKick() {
    const int length = static_cast<int>(0.34 * kDrumRate);
    std::vector<double> wave(length);
    double phase = 0;
    Rng rng(0x4B1C4ull);
    for (int i = 0; i < length; ++i) {
        double t = i / kDrumRate;
        double freq = 48.0 + 120.0 * std::exp(-t / 0.028);
        phase += kTwoPi * freq / kDrumRate;
        double click = t < 0.004 ? (rng.uniform() * 2.0 - 1.0) * 0.4 * (1.0 - t / 0.004) : 0.0;
        wave[i] =
            std::sin(phase) * std::exp(-t / 0.16) * std::min(1.0, (length - i) / 200.0) + click;
    }
    return finish("orvex kick", wave, 124, 64);
}

ModSample makeSnare() {
    const int length = static_cast<int>(0.24 * kDrumRate);
    std::vector<double> wave(length);
    Rng rng(0x5A4E3ull);
    double previous = 0, low = 0;
    for (int i = 0; i < length; ++i) {
        double t = i / kDrumRate;
        double white = rng.uniform() * 2.0 - 1.0;
        low += 0.35 * (white - low);           // soften the very top of the noise
        double bright = low - 0.6 * previous;  // and take away its rumble
        previous = low;
        double tone = std::sin(kTwoPi * 190.0 * t) * std::exp(-t / 0.045);
        wave[i] = 0.55 * tone + 1.1 * bright * std::exp(-t / 0.07);
    }
    return finish("orvex snare", wave, 118, 46);
}

ModSample makeHat() {
    const int length = static_cast<int>(0.07 * kDrumRate);
    std::vector<double> wave(length);
    Rng rng(0x4A7ull);
    double previous = 0;
    for (int i = 0; i < length; ++i) {
        double t = i / kDrumRate;
        double white = rng.uniform() * 2.0 - 1.0;
        wave[i] = (white - previous) * std::exp(-t / 0.018);
        previous = white;
    }
    return finish("orvex hat", wave, 100, 22);
}

}  // namespace orvex::assetgen
