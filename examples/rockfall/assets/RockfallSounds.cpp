#include "RockfallSounds.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "Noise.h"
#include "WavWriter.h"

using orvex::assetgen::Pcm;

namespace rockfall {

namespace {

// The output's own rate: loading them needs no resampling.
constexpr int kRate = 48000;
constexpr double kTau = 6.283185307179586;

using Wave = std::vector<double>;

double at(std::size_t i) { return double(i) / kRate; }

Pcm finish(Wave wave, double peak) {
    return orvex::assetgen::finishedPcm(std::move(wave), peak, kRate);
}

// Notes one after another, each `length` seconds of a bell-like tone dying away
// (a sine with its octave), overlapping the next by its tail.
Wave notes(std::initializer_list<double> frequencies, double length, double decay) {
    Wave w(std::size_t((double(frequencies.size()) * length + 4 * decay) * kRate), 0.0);
    std::size_t start = 0;
    for (double f : frequencies) {
        for (std::size_t i = start; i < w.size(); ++i) {
            const double t = at(i - start);
            const double tone = std::sin(kTau * f * t) + 0.3 * std::sin(2 * kTau * f * t);
            w[i] += tone * std::min(1.0, t / 0.004) * std::exp(-t / decay);
        }
        start += std::size_t(length * kRate);
    }
    return w;
}

Pcm step() {
    Wave w(std::size_t(0.05 * kRate));
    for (std::size_t i = 0; i < w.size(); ++i) {
        const double t = at(i);
        const double square = std::sin(kTau * 660.0 * t) > 0 ? 1.0 : -1.0;
        w[i] = square * std::exp(-t / 0.015);
    }
    return finish(w, 0.25);
}

Pcm hit() {
    Wave w(std::size_t(0.6 * kRate));
    orvex::assetgen::Rng rng(0x80C4);
    double low = 0, phase = 0;
    for (std::size_t i = 0; i < w.size(); ++i) {
        const double t = at(i);
        phase += kTau * (45.0 + 120.0 * std::exp(-t / 0.06)) / kRate;
        const double white = rng.range(-1.0f, 1.0f);
        low += (1.0 - std::exp(-kTau * (400.0 + 2500.0 * std::exp(-t / 0.08)) / kRate)) *
               (white - low);
        w[i] = (std::sin(phase) * std::exp(-t / 0.18) + 0.8 * low * std::exp(-t / 0.12));
    }
    return finish(w, 0.6);
}

}  // namespace

Sounds makeSounds() {
    Sounds s;
    s.step = step();
    s.pass = finish(notes({659.3, 987.8}, 0.06, 0.08), 0.3);  // E5, B5
    s.hit = hit();
    s.level = finish(notes({659.3, 784.0, 987.8, 1318.5}, 0.08, 0.1), 0.4);  // E5 G5 B5 E6
    s.over = finish(notes({493.9, 392.0, 329.6, 246.9}, 0.22, 0.25), 0.45);  // B4 G4 E4 B3
    return s;
}

}  // namespace rockfall
