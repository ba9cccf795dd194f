/*
 * Turns a Module into the bytes of a ProTracker file and writes them to disk. serializeModule
 * builds the whole image in memory by appending fields in file order, so the order of its steps is
 * the format itself. Nothing here checks the limits on sizes and counts; callers must keep to
 * them. notePeriod stands apart and supplies the period values that go into the pattern cells.
 */
#include "ModWriter.h"

#include <algorithm>
#include <fstream>

namespace orvex::assetgen {
namespace {

// Longer names are cut at width, and a name that fills the field gets no terminating zero.
void putName(std::vector<std::uint8_t>& out, const std::string& name, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i)
        out.push_back(i < name.size() ? static_cast<std::uint8_t>(name[i]) : 0);
}

// Keeps only the low 16 bits, which is why sample data, counted in words, may not exceed 65535 * 2
// = 131070 bytes.
void putWord(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));  // big-endian, as on the Amiga
    out.push_back(static_cast<std::uint8_t>(v));
}

}  // namespace

std::uint16_t notePeriod(const std::string& note) {
    static const char* names[12] = {"C-", "C#", "D-", "D#", "E-", "F-",
                                    "F#", "G-", "G#", "A-", "A#", "B-"};
    // The size test must come first, as it makes note[2] valid. "A-2" then selects row 1, column
    // 9: period 254.
    if (note.size() != 3 || note[2] < '1' || note[2] > '3') return 0;
    for (int i = 0; i < 12; ++i) {
        if (note.compare(0, 2, names[i]) != 0) continue;
        int octave = note[2] - '1';
        static const std::uint16_t table[3][12] = {
            {856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453},
            {428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226},
            {214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113}};
        return table[octave][i];
    }
    return 0;
}

std::vector<std::uint8_t> serializeModule(const Module& module) {
    std::vector<std::uint8_t> out;
    putName(out, module.title, 20);
    for (int i = 0; i < kModSamples; ++i) {
        // Headers past the last sample still have to be written, since the format has a fixed 31
        // of them.
        ModSample empty;
        const ModSample& s =
            i < static_cast<int>(module.samples.size()) ? module.samples[i] : empty;
        putName(out, s.name, 22);
        putWord(out, static_cast<std::uint32_t>(s.data.size() / 2));
        out.push_back(0);  // finetune
        out.push_back(s.volume);
        if (s.loopLength > 2) {
            putWord(out, s.loopStart / 2);
            putWord(out, s.loopLength / 2);
        } else {
            putWord(out, 0);
            putWord(out, 1);  // a one-word loop means "no loop"
        }
    }
    out.push_back(static_cast<std::uint8_t>(module.order.size()));
    out.push_back(0);  // restart position: the song loops to its start
    for (std::size_t i = 0; i < 128; ++i)
        out.push_back(i < module.order.size() ? module.order[i] : 0);
    for (char c : std::string("M.K.")) out.push_back(static_cast<std::uint8_t>(c));
    for (const ModPattern& p : module.patterns) {
        for (const auto& row : p.rows) {
            for (const ModCell& c : row) {
                // The sample number is split over two bytes around the 12-bit period. Sample 17,
                // period 428 (0x1AC) and effect 0xC become 11 AC 1C, followed by the parameter.
                out.push_back(
                    static_cast<std::uint8_t>((c.sample & 0xF0) | ((c.period >> 8) & 0x0F)));
                out.push_back(static_cast<std::uint8_t>(c.period & 0xFF));
                out.push_back(
                    static_cast<std::uint8_t>(((c.sample & 0x0F) << 4) | (c.effect & 0x0F)));
                out.push_back(c.param);
            }
        }
    }
    // The file stores no offsets: a player finds each sample by adding up the header lengths. An
    // odd-sized sample would shift all that follow.
    for (const ModSample& s : module.samples)
        for (std::int8_t v : s.data) out.push_back(static_cast<std::uint8_t>(v));
    return out;
}

bool writeModule(const std::string& path, const Module& module) {
    std::vector<std::uint8_t> bytes = serializeModule(module);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings buffered write errors into the result.
    return static_cast<bool>(file.flush());
}

}  // namespace orvex::assetgen
