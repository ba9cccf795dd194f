// Four channels: bass, drums, chord pad, lead (or bell arpeggios). Seven patterns of four
// bars, one chord per bar, played in ten positions (about 77 s). The last position
// ends on E major, the dominant, so the restart on A minor closes the loop.
#include "Tune.h"

#include <sstream>
#include <vector>

#include "Instruments.h"

namespace orvex::assetgen {
namespace {

enum Channel { kBass = 0, kDrums = 1, kPad = 2, kLead = 3 };
enum Instrument {
    kBassSample = 1,
    kLeadSample,
    kPadMajor,
    kPadMinor,
    kBellSample,
    kKick,
    kSnare,
    kHat
};

constexpr int kRowsPerBar = 16;

struct Chord {
    int root;  // semitone: C = 0 .. B = 11
    bool minor;
};

const Chord Am{9, true}, C{0, false}, E{4, false}, F{5, false}, G{7, false};

// Note numbers count semitones up from C-1 (0) to B-3 (35).
std::string noteName(int n) {
    static const char* names[12] = {"C-", "C#", "D-", "D#", "E-", "F-",
                                    "F#", "G-", "G#", "A-", "A#", "B-"};
    return names[n % 12] + std::to_string(n / 12 + 1);
}

void note(ModPattern& p, int row, int channel, int n, int sample) {
    ModCell& c = p.rows[row][channel];
    c.period = notePeriod(noteName(n));
    c.sample = static_cast<std::uint8_t>(sample);
}

// A line of eighth notes, two rows each: a note name starts a note, "..." holds it,
// "^^^" cuts it. Held notes of the lead get a gentle vibrato after half a beat.
void melody(ModPattern& p, int channel, int sample, const std::string& line) {
    std::istringstream in(line);
    std::string token;
    int row = 0, age = -1;
    std::uint16_t period = 0;
    while (in >> token && row < kModRows) {
        ModCell& c = p.rows[row][channel];
        if (token == "^^^") {
            c.effect = 0xC;
            c.param = 0;
            age = -1;
        } else if (token != "...") {
            c.period = notePeriod(token);
            c.sample = static_cast<std::uint8_t>(sample);
            period = c.period;
            age = 0;
        }
        for (int r = row; r < row + 2 && r < kModRows; ++r, age += age >= 0 ? 1 : 0) {
            if (sample == kLeadSample && age >= 3) {
                p.rows[r][channel].effect = 0x4;
                p.rows[r][channel].param = period > 200 ? 0x42 : 0x41;
            }
        }
        row += 2;
    }
}

void pad(ModPattern& p, const Chord (&chords)[4]) {
    for (int bar = 0; bar < 4; ++bar) {
        const Chord& c = chords[bar];
        note(p, bar * kRowsPerBar, kPad, c.root >= 4 ? c.root : c.root + 12,
             c.minor ? kPadMinor : kPadMajor);
    }
}

// Bass figures per bar in eighths: R root, O root an octave up, F fifth, - hold.
void bass(ModPattern& p, const Chord (&chords)[4], const char* figure) {
    for (int bar = 0; bar < 4; ++bar) {
        int root = chords[bar].root;
        for (int i = 0; i < 8 && figure[i]; ++i) {
            int n = -1;
            switch (figure[i]) {
                case 'R':
                    n = root;
                    break;
                case 'O':
                    n = root + 12;
                    break;
                case 'F':
                    n = root + 7;
                    break;
                default:
                    break;
            }
            if (n >= 0) note(p, bar * kRowsPerBar + 2 * i, kBass, n, kBassSample);
        }
    }
}

// Drum bars, one character per row: k kick, s snare, h hat, . nothing.
void drums(ModPattern& p, const char* bar0, const char* bar1, const char* bar2, const char* bar3) {
    const char* bars[4] = {bar0, bar1, bar2, bar3};
    for (int bar = 0; bar < 4; ++bar) {
        for (int r = 0; r < kRowsPerBar && bars[bar][r]; ++r) {
            int sample = 0;
            switch (bars[bar][r]) {
                case 'k':
                    sample = kKick;
                    break;
                case 's':
                    sample = kSnare;
                    break;
                case 'h':
                    sample = kHat;
                    break;
                default:
                    break;
            }
            if (sample) note(p, bar * kRowsPerBar + r, kDrums, 24, sample);  // C-3
        }
    }
}

// Bell arpeggio over each chord: root, third, fifth, octave and back.
void arpeggio(ModPattern& p, const Chord (&chords)[4]) {
    const int steps[8] = {0, 1, 2, 3, 2, 1, 0, 1};
    for (int bar = 0; bar < 4; ++bar) {
        const Chord& c = chords[bar];
        int base = c.root + 12;  // octave 2, so the top tone stays within octave 3
        const int tones[4] = {base, base + (c.minor ? 3 : 4), base + 7, base + 12};
        for (int i = 0; i < 8; ++i)
            note(p, bar * kRowsPerBar + 2 * i, kLead, tones[steps[i]], kBellSample);
    }
}

const char* const kBeat = "k.h.s.h.k.k.s.h.";
const char* const kFill = "k.h.s.h.s.s.ssss";
const char* const kHats = "h.h.h.h.h.h.h.h.";
const char* const kHalf = "k...h...s...h...";
const char* const kDrive = "R-RORO-R";

ModPattern intro() {
    ModPattern p;
    const Chord chords[4] = {Am, F, C, G};
    pad(p, chords);
    bass(p, chords, "R---F---");
    arpeggio(p, chords);
    drums(p, "", "", kHats, "h.h.h.h.k.h.s.ss");
    p.rows[0][kDrums].effect = 0xF;  // speed 6 at 125 BPM: 7.68 s per pattern
    p.rows[0][kDrums].param = 6;
    return p;
}

ModPattern verse(const char* line, bool fill) {
    ModPattern p;
    const Chord chords[4] = {Am, F, C, G};
    pad(p, chords);
    bass(p, chords, kDrive);
    melody(p, kLead, kLeadSample, line);
    drums(p, kBeat, kBeat, kBeat, fill ? kFill : kBeat);
    return p;
}

ModPattern bridge(const Chord (&chords)[4], const char* line, bool fill) {
    ModPattern p;
    pad(p, chords);
    bass(p, chords, kDrive);
    melody(p, kLead, kLeadSample, line);
    drums(p, kBeat, kBeat, kBeat, fill ? kFill : kBeat);
    return p;
}

ModPattern breakdown() {
    ModPattern p;
    const Chord chords[4] = {F, C, G, Am};
    pad(p, chords);
    bass(p, chords, "R---R-O-");
    melody(p, kLead, kLeadSample,
           "C-3 ... ... ... ... ... ... ... "
           "E-3 ... ... ... G-3 ... ... ... "
           "D-3 ... ... ... ... ... B-2 ... "
           "C-3 ... ... ... ... ... ^^^ ... ");
    drums(p, kHalf, kHalf, kHalf, "k...h...s.s.ssss");
    return p;
}

// Where each channel sits, 0x00 (left) to 0xFF (right), set by 8xx at the start of the
// first pattern (and so again at each loop). Without it a player pans the channels as the
// Amiga did, bass and lead hard left, drums and pad hard right: the left side was 4.4 dB
// the louder. The bass in the middle, the pad a little right and the lead, the loudest
// part, as far left; the drums a touch right make up the rest: within 0.3 dB over the tune.
void placeChannels(ModPattern& first) {
    const std::uint8_t pans[kModChannels] = {0x80, 0x90, 0xA0, 0x60};
    for (int channel = 0; channel < kModChannels; ++channel) {
        // The first row's drum cell sets the speed; the drums rest for the first bars, so
        // their place can come a row later.
        ModCell& c = first.rows[channel == kDrums ? 1 : 0][channel];
        c.effect = 0x8;
        c.param = pans[channel];
    }
}

}  // namespace

Module composeTune() {
    Module m;
    m.title = "PX";
    m.samples = {makeBass(), makeLead(), makePad(false), makePad(true),
                 makeBell(), makeKick(), makeSnare(),    makeHat()};

    const Chord lift[4] = {F, G, Am, Am};
    const Chord turn[4] = {F, G, E, E};
    m.patterns.push_back(intro());
    placeChannels(m.patterns.back());
    m.patterns.push_back(
        verse("E-3 ... ... D-3 C-3 ... B-2 C-3 "
              "A-2 ... ... ... ... ... ^^^ C-3 "
              "G-3 ... ... E-3 ... ... D-3 C-3 "
              "D-3 ... ... ... B-2 ... ^^^ ... ",
              false));
    m.patterns.push_back(
        verse("E-3 ... ... D-3 C-3 ... B-2 C-3 "
              "A-2 ... ... C-3 F-3 ... E-3 F-3 "
              "G-3 ... ... A-3 G-3 ... E-3 ... "
              "D-3 ... ... ... B-2 ... D-3 ... ",
              true));
    m.patterns.push_back(bridge(lift,
                                "A-3 ... ... G-3 F-3 ... C-3 ... "
                                "D-3 ... ... ... G-3 ... F-3 ... "
                                "E-3 ... ... ... ... ... ... ... "
                                "^^^ ... C-3 D-3 E-3 ... A-2 ... ",
                                false));
    m.patterns.push_back(bridge(turn,
                                "A-3 ... ... G-3 F-3 ... A-3 ... "
                                "B-3 ... ... A-3 G-3 ... D-3 ... "
                                "G#3 ... ... ... B-3 ... G#3 ... "
                                "E-3 ... ... ... ... ... ^^^ ... ",
                                true));
    m.patterns.push_back(
        verse("A-3 ... ... G-3 E-3 ... C-3 E-3 "
              "F-3 ... ... E-3 C-3 ... A-2 C-3 "
              "G-3 ... E-3 ... C-3 ... E-3 G-3 "
              "B-3 ... ... ... A-3 ... G-3 ... ",
              true));
    m.patterns.push_back(breakdown());
    m.order = {0, 1, 2, 3, 4, 1, 5, 6, 3, 4};
    return m;
}

}  // namespace orvex::assetgen
