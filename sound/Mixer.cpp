/*
 * Mixes the active voices and the optional music into interleaved stereo floats. Callers change
 * shared_ under mutex_; render copies it once, works on the copy without the lock, and merges the
 * voices' progress back at the end. The serial shows whether a slot still holds the start that a
 * VoiceId or a render's copy refers to. Within a piece, music is written first, voices are added
 * to it, and the limiter comes last.
 */
#include "sound/Mixer.h"

#include <algorithm>

#include "sound/Limiter.h"

namespace orvex::mixing {

namespace {

// Rendering goes in pieces of this many frames, each limited as soon as it is summed.
constexpr int kPieceFrames = 256;

float clampPercent(int percent) { return float(std::clamp(percent, 0, 100)) / 100.0f; }

}  // namespace

VoiceId Mixer::start(const float* frames, std::int64_t count, int volume, int pan, bool loop) {
    Voice voice;
    voice.frames = frames;
    voice.count = count;
    voice.loop = loop;
    voice.active = frames != nullptr && count > 0;
    // Balance: the centre keeps both sides whole, so a centred sound sums exactly.
    const float gain = clampPercent(volume);
    const int balance = std::clamp(pan, -100, 100);
    // Only the side away from the sound is turned down: volume 50 with pan 40 gives left 0.5 * 0.6
    // = 0.3 and right 0.5.
    voice.left = gain * (balance > 0 ? float(100 - balance) / 100.0f : 1.0f);
    voice.right = gain * (balance < 0 ? float(100 + balance) / 100.0f : 1.0f);

    std::lock_guard<std::mutex> lock(mutex_);
    int slot = 0;
    // The first idle slot wins; until one turns up, slot follows the lowest serial seen, which is
    // the oldest start.
    for (int i = 0; i < kVoices; ++i) {
        if (!shared_.voices[i].active) {
            slot = i;
            break;
        }
        if (shared_.voices[i].serial < shared_.voices[slot].serial) slot = i;
    }
    voice.serial = ++lastSerial_;
    shared_.voices[slot] = voice;
    return VoiceId{slot, voice.serial};
}

void Mixer::stop(VoiceId id) {
    if (id.slot < 0 || id.slot >= kVoices) return;
    std::lock_guard<std::mutex> lock(mutex_);
    Voice& voice = shared_.voices[id.slot];
    if (voice.serial == id.serial) voice.active = false;
}

bool Mixer::isPlaying(VoiceId id) const {
    if (id.slot < 0 || id.slot >= kVoices) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    const Voice& voice = shared_.voices[id.slot];
    return voice.serial == id.serial && voice.active;
}

void Mixer::stopAll(const float* frames) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Voice& voice : shared_.voices)
        if (voice.frames == frames) voice.active = false;
}

void Mixer::stopEverything() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Voice& voice : shared_.voices) voice.active = false;
}

void Mixer::setGains(float master, float music, float effects) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Kept apart from a voice's own left and right, so new gains also reach voices already
    // playing, from the next render on.
    shared_.musicGain = master * music;
    shared_.effectsGain = master * effects;
}

void Mixer::setMusic(MusicSource source, void* context) {
    std::lock_guard<std::mutex> lock(mutex_);
    shared_.music = source;
    shared_.musicContext = context;
}

void Mixer::mixVoice(Voice& voice, float* out, int count, float gain) const {
    const float left = voice.left * gain;
    const float right = voice.right * gain;
    int done = 0;
    // A loop shorter than the request goes round several times: 100 frames at position 90, asked
    // for 256, give 10, 100, 100 and 46. An active voice has a count above 0, so each pass
    // advances.
    while (done < count && voice.active) {
        const std::int64_t left_in_sound = voice.count - voice.position;
        const int n = int(std::min<std::int64_t>(count - done, left_in_sound));
        const float* in = voice.frames + voice.position * 2;
        float* o = out + done * 2;
        for (int i = 0; i < n; ++i) {
            o[2 * i] += in[2 * i] * left;
            o[2 * i + 1] += in[2 * i + 1] * right;
        }
        done += n;
        voice.position += n;
        if (voice.position >= voice.count) {
            voice.position = 0;
            voice.active = voice.loop;
        }
    }
}

void Mixer::musicChanges() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only counted here: the pulled block belongs to the rendering side, and takeMusic drops its
    // leftovers on seeing the new number.
    ++shared_.musicTurn;
}

void Mixer::takeMusic(const Shared& now, float* out, int count) {
    if (now.musicContext != musicBlockContext_ || now.musicTurn != musicBlockTurn_) {
        musicBlockContext_ = now.musicContext;  // nothing pulled before the change is left
        musicBlockTurn_ = now.musicTurn;
        musicBlockUsed_ = kMusicBlockFrames;
    }
    int done = 0;
    while (done < count) {
        // Asked for 100 frames with the block used up, this pulls two blocks of 64 and leaves 28
        // for the next call.
        if (musicBlockUsed_ == kMusicBlockFrames) {
            now.music(now.musicContext, musicBlock_, kMusicBlockFrames);
            musicBlockUsed_ = 0;
        }
        const int n = std::min(count - done, kMusicBlockFrames - musicBlockUsed_);
        std::copy(musicBlock_ + 2 * musicBlockUsed_, musicBlock_ + 2 * (musicBlockUsed_ + n),
                  out + 2 * done);
        musicBlockUsed_ += n;
        done += n;
    }
}

void Mixer::render(float* out, int count) {
    Shared local;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Changes made after this copy wait for the next render, and the music source is called
        // with the mutex free.
        local = shared_;
    }

    for (int done = 0; done < count; done += kPieceFrames) {
        const int n = std::min(kPieceFrames, count - done);
        float* piece = out + done * 2;
        // The music is pulled even when muted, so the song keeps its time.
        if (local.music) {
            takeMusic(local, piece, n);
            for (int i = 0; i < 2 * n; ++i) piece[i] *= local.musicGain;
        } else {
            std::fill(piece, piece + 2 * n, 0.0f);
        }
        for (Voice& voice : local.voices)
            if (voice.active) mixVoice(voice, piece, n, local.effectsGain);
        for (int i = 0; i < 2 * n; ++i) piece[i] = limit(piece[i]);
    }

    // Progress goes back only to voices nobody restarted or stopped meanwhile.
    std::lock_guard<std::mutex> lock(mutex_);
    for (int i = 0; i < kVoices; ++i) {
        Voice& voice = shared_.voices[i];
        // A stop leaves the serial as it was, so the active flag is tested too; otherwise the
        // copy, still active, would bring the stopped voice back.
        if (voice.serial != local.voices[i].serial || !voice.active) continue;
        voice.position = local.voices[i].position;
        voice.active = local.voices[i].active;
    }
}

}  // namespace orvex::mixing
