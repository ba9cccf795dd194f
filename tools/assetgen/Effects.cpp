#include "Effects.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "Noise.h"
#include "WavWriter.h"

namespace orvex::assetgen {

namespace {

// The output's own rate: loading them needs no resampling, only a change of format.
constexpr int kRate = 48000;
constexpr double kTau = 6.283185307179586;

using Wave = std::vector<double>;

Wave silence(double seconds) { return Wave(std::size_t(seconds * kRate), 0.0); }

double at(std::size_t i) { return double(i) / kRate; }

// A one-pole low-pass at this cutoff (Hz); state carried by the caller.
double lowPass(double in, double cutoff, double* state) {
    const double k = 1.0 - std::exp(-kTau * cutoff / kRate);
    *state += k * (in - *state);
    return *state;
}

// Rises in `attack` seconds, then falls by e every `decay` seconds.
double envelope(double t, double attack, double decay) {
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

Pcm finish(Wave wave, double peak) { return finishedPcm(std::move(wave), peak, kRate); }

// A bright zap falling from 1900 Hz to 260 Hz, its overtones fading first.
Pcm laser() {
    Wave w = silence(0.22);
    double phase = 0;
    for (std::size_t i = 0; i < w.size(); ++i) {
        const double t = at(i);
        const double frequency = 260.0 + 1640.0 * std::exp(-t / 0.045);
        phase += kTau * frequency / kRate;
        const double bright = std::exp(-t / 0.05);
        w[i] = (std::sin(phase) + 0.45 * bright * std::sin(2 * phase) +
                0.25 * bright * std::sin(3 * phase)) *
               envelope(t, 0.003, 0.07);
    }
    return finish(w, 0.42);
}

// A roar of low-passed noise with crackles, swelling and dying away.
Pcm flame() {
    Wave w = silence(0.34);
    Rng rng(0xF1A3E);
    double low = 0, band = 0;
    for (std::size_t i = 0; i < w.size(); ++i) {
        const double t = at(i);
        const double white = rng.range(-1.0f, 1.0f);
        const double roar = lowPass(white, 900.0 + 500.0 * std::sin(kTau * 7.0 * t), &low);
        const double hiss = white - lowPass(white, 3000.0, &band);
        const double crackle = rng.uniform() < 0.004 ? rng.range(-1.0f, 1.0f) * 3.0 : 0.0;
        const double swell = std::min(1.0, t / 0.04) * std::min(1.0, (0.34 - t) / 0.15);
        w[i] = (roar * 2.2 + hiss * 0.25 + crackle) * swell;
    }
    return finish(w, 0.34);
}

// A thump under a rumble of darkening noise, long in dying.
Pcm explosion() {
    Wave w = silence(1.3);
    Rng rng(0xB0053);
    double low = 0, lower = 0, phase = 0;
    for (std::size_t i = 0; i < w.size(); ++i) {
        const double t = at(i);
        const double white = rng.range(-1.0f, 1.0f);
        const double cutoff = 150.0 + 2600.0 * std::exp(-t / 0.12);
        const double rumble = lowPass(lowPass(white, cutoff, &low), cutoff * 1.5, &lower);
        phase += kTau * (38.0 + 70.0 * std::exp(-t / 0.08)) / kRate;
        const double thump = std::sin(phase) * std::exp(-t / 0.18);
        w[i] = (rumble * 3.0 * envelope(t, 0.004, 0.35) + thump * 0.8);
    }
    return finish(w, 0.5);
}

// Rock cracking: a dozen short grains of gritty noise, over a low knock.
Pcm breaking() {
    Wave w = silence(0.5);
    Rng rng(0xC0C4);
    for (int grain = 0; grain < 14; ++grain) {
        const std::size_t start = std::size_t(rng.range(0.0f, 0.22f) * kRate);
        const double cutoff = rng.range(700.0f, 3500.0f);
        const double weight = rng.range(0.4f, 1.0f);
        double state = 0;
        for (std::size_t i = start; i < w.size() && i < start + kRate / 12; ++i) {
            const double t = at(i - start);
            w[i] += lowPass(rng.range(-1.0f, 1.0f), cutoff, &state) * weight * std::exp(-t / 0.012);
        }
    }
    double phase = 0;
    for (std::size_t i = 0; i < w.size(); ++i) {
        const double t = at(i);
        phase += kTau * (95.0 - 40.0 * t) / kRate;
        w[i] += 0.5 * std::sin(phase) * envelope(t, 0.002, 0.09);
    }
    return finish(w, 0.45);
}

// Two short rising blips: a mechanism clicking into place.
Pcm weaponSwitch() {
    Wave w = silence(0.13);
    const struct { double start, frequency; } blips[] = {{0.0, 660.0}, {0.06, 990.0}};
    for (const auto& b : blips) {
        for (std::size_t i = std::size_t(b.start * kRate); i < w.size(); ++i) {
            const double t = at(i) - b.start;
            if (t > 0.06) break;
            const double square = std::sin(kTau * b.frequency * t) > 0 ? 1.0 : -1.0;
            w[i] += (0.6 * std::sin(kTau * b.frequency * t) + 0.25 * square) *
                    envelope(t, 0.002, 0.018);
        }
    }
    return finish(w, 0.3);
}

}  // namespace

Effects makeEffects() { return Effects{laser(), flame(), explosion(), breaking(), weaponSwitch()}; }

}  // namespace orvex::assetgen
