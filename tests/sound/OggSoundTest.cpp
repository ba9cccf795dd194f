// OGG Vorbis sound effects: found by their content whatever their name, and a bad file
// refused as a bad WAV is, with a line naming it and why.
#include <algorithm>
#include <cmath>

#include "core/Exception.h"
#include "core/Registries.h"
#include "sound/Sound.h"
#include "support/OggWriter.h"
#include "support/SoundFiles.h"

namespace orvex::testing {
namespace {

// Encodes a 440 Hz tone at half amplitude, so the files built from it hold real Vorbis audio for
// the other helpers to damage.
std::vector<std::uint8_t> sineOgg(int channels, int rate, int frames) {
    return oggBytes(channels, rate, sineSamples(channels, rate, 440.0, 0.5f, frames));
}

TEST(OggSoundTest, TheContentNotTheNameSaysWhichFormat) {
    TempFolder temp;
    ASSERT_TRUE(writeBytes(temp.file("ogg-inside.wav"), sineOgg(1, 44100, 4410)));
    ASSERT_TRUE(writeBytes(temp.file("wav-inside.ogg"), levelWav(1000, 960)));
    ASSERT_TRUE(writeBytes(temp.file("named.ogg"), sineOgg(2, 48000, 2400)));
    HeadlessGame game;
    CapturedOutput output;
    // Frame counts are those after conversion to 48 kHz: 4410 frames at 44100 Hz last 0.1 s and
    // become 4800. The two 48 kHz files below keep their counts, and the stereo one counts a left
    // and right pair as one frame.
    EXPECT_EQ(Sound(temp.file("ogg-inside.wav").c_str()).frameCount(), 4800);
    EXPECT_EQ(Sound(temp.file("wav-inside.ogg").c_str()).frameCount(), 960);
    EXPECT_EQ(Sound(temp.file("named.ogg").c_str()).frameCount(), 2400);
    // A name that disagrees with the content is not worth even a warning.
    EXPECT_EQ(output.stderrText(), "");
}

// A valid file with one field of its identification header changed, resealed so that the
// decoder reads the change instead of skipping the page.
std::vector<std::uint8_t> withHeaderByte(std::size_t at, std::uint8_t value) {
    std::vector<std::uint8_t> bytes = sineOgg(1, 48000, 4800);
    bytes[at] = value;
    resealOggPage(bytes, 0);
    return bytes;
}

std::vector<std::uint8_t> withRate(std::uint32_t rate) {
    std::vector<std::uint8_t> bytes = sineOgg(1, 48000, 4800);
    // The rate is stored low byte first, so 4000000000 (0xEE6B2800) is written as 00 28 6B EE.
    for (int i = 0; i < 4; ++i) bytes[kOggRateAt + std::size_t(i)] = std::uint8_t(rate >> (8 * i));
    resealOggPage(bytes, 0);
    return bytes;
}

// Cuts without resealing: 40 bytes end inside the first page, while 120 keep that page whole and
// lose part of the headers after it.
std::vector<std::uint8_t> cutTo(std::size_t size) {
    std::vector<std::uint8_t> bytes = sineOgg(1, 48000, 4800);
    bytes.resize(size);
    return bytes;
}

// One sound Ogg page (the first of its stream) holding words as its one packet.
std::vector<std::uint8_t> oggPageOf(const std::string& words) {
    // 4 signature bytes and 24 zeros make the 28-byte page header: 27 fixed bytes and a one-entry
    // segment table. The packet therefore starts at offset 28.
    std::string page = std::string("OggS") + std::string(24, '\0') + words;
    page[5] = 2;   // the first page
    page[14] = 1;  // serial number
    page[26] = 1;  // one segment
    // One table entry holds the packet's length, so words must stay under 255 bytes; 255 would
    // mean that the packet goes on.
    page[27] = char(words.size());
    std::vector<std::uint8_t> bytes(page.begin(), page.end());
    resealOggPage(bytes, 0);
    return bytes;
}

TEST(OggSoundTest, ABadFileIsNamedWithItsReasonAndRefused) {
    TempFolder temp;
    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
        // Text looked for anywhere in the error line, not the whole of it.
        std::string reason;
    };
    // The last case lasts 61 seconds, one past the limit its reason names.
    const std::vector<Case> cases = {
        {"signature-only.ogg", {'O', 'g', 'g', 'S'}, "no Vorbis headers"},
        {"headers-cut.ogg", cutTo(120), "no Vorbis headers"},
        {"first-page-cut.ogg", cutTo(40), "no Vorbis headers"},
        {"not-vorbis.ogg", oggPageOf("\x01speex   these are not Vorbis headers"),
         "no Vorbis headers"},
        {"garbage-after-signature.ogg",
         {'O', 'g', 'g', 'S', 9, 9, 9, 9, 9, 9},
         "no Vorbis headers"},
        {"three-channels.ogg", sineOgg(3, 48000, 4800), "3 channels"},
        {"no-channels.ogg", withHeaderByte(kOggChannelsAt, 0), "damaged"},
        {"rate-of-one.ogg", withRate(1), "1 samples per second"},
        {"rate-beyond.ogg", withRate(4000000000u), "4000000000 samples per second"},
        {"rate-zero.ogg", withRate(0), "damaged"},
        {"too-long.ogg", oggBytes(1, 8000, std::vector<float>(8000 * 61, 0.0f)), "60 seconds"},
    };
    for (const Case& c : cases) ASSERT_TRUE(writeBytes(temp.file(c.name), c.bytes));

    HeadlessGame game;
    for (const Case& c : cases) {
        const std::string file = temp.file(c.name);
        // Made anew for each case, so the line count below covers this file alone.
        CapturedOutput output;
        try {
            Sound sound(file.c_str());
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.getMessage(), "Unable to load sound file");
        }
        const std::string line = output.stderrText();
        // Searching backwards from position 0 can match only at the start, so the line must begin
        // with the path.
        EXPECT_EQ(line.rfind(file + ": ", 0), 0u) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << c.name << ": " << line;
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
        // A refused sound must leave no entry behind in the registry.
        EXPECT_EQ(soundRegistry.count, 0);
    }
}

}  // namespace
}  // namespace orvex::testing
