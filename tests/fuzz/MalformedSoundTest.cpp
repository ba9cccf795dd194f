// Every generated broken OGG Vorbis file either loads as a sound (and opens and plays as a
// music track) or is refused with one line naming it and the loader's exception; none
// crashes, hangs or plays numbers that are not samples.
#include <gtest/gtest.h>

#include <cmath>

#include "MalformedSounds.h"
#include "music/MusicTrack.h"
#include "platform/audio/Audio.h"
#include "sound/Sound.h"
#include "support/HeadlessGame.h"
#include "support/TempFolder.h"
#include "support/ThrownMessage.h"

namespace orvex {
namespace {

using namespace orvex::testing;

// What refusal looks like: the exception, after one line that names the file.
void expectRefusal(const std::string& message, const std::string& expected, const std::string& err,
                   const std::string& path, const std::string& name) {
    EXPECT_EQ(message, expected) << name;
    EXPECT_EQ(err.rfind(path + ": ", 0), 0u) << name << ": " << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << name << ": " << err;
}

TEST(MalformedSounds, EveryFileLoadsSoundlyOrIsRefusedWithItsLine) {
    HeadlessGame g(320, 240, 16);
    TempFolder folder;
    int loaded = 0, refused = 0;
    for (const NamedOgg& f : malformedOggs()) {
        const std::string path = folder.write("case.ogg", f.bytes);
        {
            CapturedOutput out;
            Sound* sound = nullptr;
            const std::string message = thrownMessage([&] { sound = new Sound(path.c_str()); });
            if (sound) {
                ++loaded;
                EXPECT_EQ(out.stderrText(), "") << f.name;
                EXPECT_GT(sound->frameCount(), 0) << f.name;
                delete sound;
            } else {
                ++refused;
                expectRefusal(message, "Unable to load sound file", out.stderrText(), path, f.name);
            }
        }
        CapturedOutput out;
        MusicTrack* track = nullptr;
        const std::string message = thrownMessage([&] { track = new MusicTrack(path.c_str()); });
        if (!track) {
            expectRefusal(message, "Unable to load music track", out.stderrText(), path, f.name);
            continue;
        }
        // Played through a few times over by the decoder itself, every sample a number in
        // range: decoded within twice full scale, and the cubic conversion between samples
        // overshoots by a quarter at most.
        std::string why;
        platform::OggStream* stream = platform::openOggStream(path.c_str(), &why);
        ASSERT_NE(stream, nullptr) << f.name << ": " << why;
        platform::setOggStreamLoop(stream, 0);
        std::vector<float> frames(2 * 4096);
        for (int piece = 0; piece < 5; ++piece) {
            platform::readOggStream(stream, frames.data(), 4096);
            for (float s : frames) ASSERT_TRUE(std::isfinite(s) && std::fabs(s) <= 2.5f) << f.name;
        }
        platform::closeOggStream(stream);
        delete track;
    }
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace orvex
