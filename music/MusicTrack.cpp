/*
 * Streams one OGG file into the sound output as its music. play, stop and the loop setters alter
 * the stream through change, while the output pulls frames through renderMusic, which also ends a
 * track that does not loop. Both sides share the Stream object, whose playing flag decides between
 * decoded frames and silence.
 */
#include "music/MusicTrack.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Exception.h"
#include "core/FailureReason.h"
#include "platform/PrintableText.h"
#include "platform/audio/Audio.h"
#include "platform/system/AssetFiles.h"
#include "sound/Output.h"

namespace orvex {

MusicTrack::MusicTrack(const char* fileName) : stream(std::make_unique<Stream>()) {
    std::string path, why;
    if (!fileName || !platform::findAssetFile(fileName, &path, &why)) {
        // A null name skips the search, which leaves why empty.
        reportReason(fileName ? why : "no music track named");
        throw Exception("Unable to load music track");
    }
    stream->ogg = platform::openOggStream(path.c_str(), &why);
    if (!stream->ogg) {
        reportReason(platform::printable(path) + ": " + why);
        throw Exception("Unable to load music track");
    }
}

MusicTrack::~MusicTrack() {
    // Out of the mix first: after it the output's thread no longer reads the stream.
    mixing::releaseMusic(this);
    platform::closeOggStream(stream->ogg);
}

// doIt must not throw: unlockAudio is reached only on a normal return.
template <typename Change>
void MusicTrack::change(Change&& doIt) {
    mixing::beforeChange();
    mixing::mixer().musicChanges();
    platform::lockAudio();
    doIt();
    platform::unlockAudio();
}

void MusicTrack::play(bool loop) {
    mixing::useOutput();
    looping = loop;
    change([&] {
        platform::rewindOggStream(stream->ogg);
        // A loop frame of -1 lets the track end instead of repeating.
        platform::setOggStreamLoop(stream->ogg, loop ? loopPoint : -1);
        stream->playing = true;
    });
    mixing::takeMusic(&MusicTrack::renderMusic, this, &MusicTrack::yieldMusic);
}

void MusicTrack::stop() {
    if (!stream->playing) return;
    change([&] { stream->playing = false; });
}

bool MusicTrack::isPlaying() const {
    platform::syncAudio();
    return stream->playing;
}

void MusicTrack::setLoopPoint(std::int64_t frame) {
    if (frame < 0 || frame >= frameCount())
        throw Exception("Music track loop point beyond the track");
    loopPoint = frame;
    // A track playing once keeps -1; the new point then waits for the next looped play.
    change([&] { platform::setOggStreamLoop(stream->ogg, looping ? loopPoint : -1); });
}

void MusicTrack::setLoopPointSeconds(double seconds) {
    // 1.5 seconds at 44100 Hz gives frame 66150.
    const double frame = std::round(seconds * double(sampleRate()));
    // Negated so that NaN fails too, and tested before the cast, which is undefined for values out
    // of range.
    if (!(frame >= 0.0 && frame < double(frameCount())))
        throw Exception("Music track loop point beyond the track");
    setLoopPoint(std::int64_t(frame));
}

std::int64_t MusicTrack::frameCount() const { return platform::oggStreamFrames(stream->ogg); }

int MusicTrack::sampleRate() const { return platform::oggStreamRate(stream->ogg); }

int MusicTrack::renderMusic(void* self, float* frames, int count) {
    Stream& s = *static_cast<MusicTrack*>(self)->stream;
    if (!s.playing) {
        std::fill(frames, frames + count * platform::kAudioChannels, 0.0f);
        return 0;
    }
    const int done = platform::readOggStream(s.ogg, frames, count);
    // A read of 200 frames out of 512 clears playing, so later calls give silence until play.
    if (done < count) s.playing = false;  // the end of a track that does not loop
    return done;
}

void MusicTrack::yieldMusic(void* self) { static_cast<MusicTrack*>(self)->stop(); }

}  // namespace orvex
