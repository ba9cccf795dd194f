// rockfall_assets: draws Rockfall.bmp (the ship, four turns of a rock, a star), composes
// Rockfall.mod and synthesises the sound effects (RockfallSounds.h), the same bytes on
// every run. It reuses the demo generator's writers, colour rules, noise and instruments.
//   rockfall_assets <output-folder>
#include <cmath>
#include <iostream>
#include <string>
#include <utility>

#include "BmpWriter.h"
#include "Instruments.h"
#include "ModWriter.h"
#include "Noise.h"
#include "Raster.h"
#include "RockfallSounds.h"
#include "WavWriter.h"

using namespace orvex::assetgen;

namespace {

// Sheet layout, read by the game: ship 64 x 48 at (0, 0); rock frames 48 x 48 at
// (64 + 48 i, 0); a 4 x 4 star at (256, 0).
constexpr int kSheetWidth = 272, kSheetHeight = 48;

void drawShip(Image& sheet) {
    // A dart pointing up: its half-width grows down the body; lit from the upper left.
    for (int y = 2; y < 46; ++y) {
        const float t = float(y - 2) / 43.0f;
        const float halfWidth = 4.0f + 26.0f * t;
        for (int x = 0; x < 64; ++x) {
            const float dx = float(x) + 0.5f - 32.0f;
            if (std::fabs(dx) > halfWidth) continue;
            const float shade = 0.55f + 0.45f * (1.0f - (dx + halfWidth) / (2 * halfWidth));
            Colour hull{0.35f * shade, 0.65f * shade, 0.95f * shade};
            if (std::fabs(dx) < 5 && y > 14 && y < 26) hull = Colour{0.95f, 0.95f, 0.6f};  // canopy
            if (y > 40 && std::fabs(dx) < 10) hull = fireColour(1.2f - 0.1f * float(y - 40));
            sheet.set(x, y, toVisible(hull));
        }
    }
}

void drawRock(Image& sheet, int frame) {
    // A lumpy disc of noise, turned a quarter of the way round per frame.
    const float turn = 1.5707964f * float(frame) / 4.0f;
    const int left = 64 + 48 * frame;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            const float dx = float(x) + 0.5f - 24.0f, dy = float(y) + 0.5f - 24.0f;
            const float angle = std::atan2(dy, dx) + turn;
            const float radius =
                17.0f + 5.0f * fbm2(std::cos(angle) * 2 + 3, std::sin(angle) * 2 + 3, 3, 7);
            const float r = std::sqrt(dx * dx + dy * dy);
            if (r > radius) continue;
            const float light = 0.45f + 0.4f * (-(dx + dy) / (2 * radius)) +
                                0.3f * fbm2(float(x) / 6 + frame, float(y) / 6, 3, 11);
            sheet.set(left + x, y, toVisible(Colour{0.62f, 0.45f, 0.30f} * clamp01(light)));
        }
}

void drawStar(Image& sheet) {
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool core = (x == 1 || x == 2) && (y == 1 || y == 2);
            sheet.set(256 + x, y, core ? Rgb8{230, 230, 255} : Rgb8{90, 90, 140});
        }
}

// Two four-bar patterns in E minor at a brisk tempo: bass and drums drive, a lead line
// over the second. Notes count semitones up from C-1.
Module composeTune() {
    Module m;
    m.title = "Rockfall";
    m.samples = {makeBass(), makeLead(), makeKick(), makeSnare(), makeHat()};
    const int bass = 1, lead = 2, kick = 3, snare = 4, hat = 5;
    static const char* names[12] = {"C-", "C#", "D-", "D#", "E-", "F-",
                                    "F#", "G-", "G#", "A-", "A#", "B-"};
    auto put = [](ModPattern& p, int row, int channel, int n, int sample) {
        ModCell& c = p.rows[row][channel];
        c.period = notePeriod(names[n % 12] + std::to_string(n / 12 + 1));
        c.sample = std::uint8_t(sample);
    };
    const int roots[4] = {4, 0, 7, 2};  // E, C, G, D: one bar each
    const int tune[16] = {16, 19, 23, 21, 19, 16, 14, 16, 19, 23, 26, 23, 21, 19, 18, 16};
    for (int variant = 0; variant < 2; ++variant) {
        ModPattern p;
        for (int row = 0; row < kModRows; ++row) {
            const int bar = row / 16;
            if (row % 4 == 0) put(p, row, 0, roots[bar] + (row % 8 == 4 ? 12 : 0), bass);
            if (row % 8 == 0) put(p, row, 1, 24, kick);
            if (row % 8 == 4) put(p, row, 1, 24, snare);
            if (row % 2 == 1) put(p, row, 2, 24, hat);
            if (variant == 1 && row % 4 == 0) put(p, row, 3, tune[row / 4], lead);
        }
        p.rows[0][0].effect = 0xF;  // speed 5 ticks a row
        p.rows[0][0].param = 5;
        m.patterns.push_back(p);
    }
    m.order = {0, 1, 0, 1};
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: rockfall_assets <output-folder>" << std::endl;
        return 2;
    }
    const std::string folder = argv[1];
    Image sheet(kSheetWidth, kSheetHeight);
    sheet.fill(Rgb8{0, 0, 0});  // black: the colour key
    drawShip(sheet);
    for (int frame = 0; frame < 4; ++frame) drawRock(sheet, frame);
    drawStar(sheet);
    if (!writeBmp24(folder + "/Rockfall.bmp", sheet)) {
        std::cerr << "rockfall_assets: cannot write " << folder << "/Rockfall.bmp" << std::endl;
        return 1;
    }
    if (!writeModule(folder + "/Rockfall.mod", composeTune())) {
        std::cerr << "rockfall_assets: cannot write " << folder << "/Rockfall.mod" << std::endl;
        return 1;
    }
    const rockfall::Sounds sounds = rockfall::makeSounds();
    const std::pair<const char*, const Pcm*> wavs[] = {
        {"Step.wav", &sounds.step},   {"Pass.wav", &sounds.pass}, {"Hit.wav", &sounds.hit},
        {"Level.wav", &sounds.level}, {"Over.wav", &sounds.over},
    };
    for (const auto& [name, pcm] : wavs) {
        if (!writeWav(folder + "/" + name, *pcm)) {
            std::cerr << "rockfall_assets: cannot write " << folder << "/" << name << std::endl;
            return 1;
        }
    }
    return 0;
}
