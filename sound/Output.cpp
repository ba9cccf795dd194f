/*
 * Keeps the program's one mixer, opens the audio output that pulls from it, and tracks which
 * player holds the music. A change of holder first brings the output up to now, then alters the
 * mixer, then the record of the holder. A release also waits out running renders before it
 * returns.
 */
#include "sound/Output.h"

#include <cstdlib>
#include <iostream>

#include "platform/audio/Audio.h"
#include "platform/platform.h"
#include "sound/Volumes.h"

namespace orvex::mixing {

namespace {

struct OutputState {
    Mixer mixer;
    bool tried = false;  // the output was opened, or found missing, once already
    bool exitHandlerSet = false;
    void* musicHolder = nullptr;
    MusicYield musicYield = nullptr;
    MusicGainListener listener = nullptr;
    void* listenerContext = nullptr;
};

// Never destroyed: sounds and the music player may go during static destruction.
OutputState& state() {
    static auto* s = new OutputState;
    return *s;
}

}  // namespace

Mixer& mixer() { return state().mixer; }

void useOutput() {
    OutputState& s = state();
    if (s.tried) return;
    // Set before the attempt, so a failed open is not retried, nor its line printed again, until
    // closeOutput clears it.
    s.tried = true;
    if (!platform::openAudio(&Mixer::renderInto, &s.mixer)) {
        std::cerr << "No sound output, playing silently (" << platform::lastErrorDetail() << ")"
                  << std::endl;
        return;
    }
    if (!s.exitHandlerSet) {
        std::atexit(closeOutput);
        s.exitHandlerSet = true;
    }
}

void beforeChange() { platform::syncAudio(); }

void waitForRenders() {
    platform::lockAudio();
    platform::unlockAudio();
}

void closeOutput() {
    platform::closeAudio();
    state().tried = false;
}

void takeMusic(MusicSource source, void* context, MusicYield yield) {
    OutputState& s = state();
    if (s.musicHolder == context) return;
    // Saved because the yield runs last: if it calls releaseMusic with its own context, that finds
    // another holder and leaves the new music alone.
    void* const previous = s.musicHolder;
    const MusicYield previousYield = s.musicYield;
    beforeChange();
    s.mixer.setMusic(source, context);
    s.musicHolder = context;
    s.musicYield = yield;
    // Told after the change: a yield that brings the output up to now hears the new music.
    if (previous && previousYield) previousYield(previous);
}

void releaseMusic(void* context) {
    OutputState& s = state();
    if (s.musicHolder != context) return;
    beforeChange();
    s.mixer.setMusic(nullptr, nullptr);
    s.musicHolder = nullptr;
    s.musicYield = nullptr;
    // Must come after setMusic: a render already under way may still use the old source from its
    // copy of the table.
    waitForRenders();
}

void setMusicGainListener(MusicGainListener listener, void* context) {
    OutputState& s = state();
    s.listener = listener;
    s.listenerContext = context;
    // A new listener gets the current gain at once: master 50 and music 80 give 4000 / 10000 =
    // 0.4.
    if (listener) listener(context, float(masterVolume()) * float(musicVolume()) / 10000.0f);
}

void musicGainChanged(float gain) {
    const OutputState& s = state();
    if (s.listener) s.listener(s.listenerContext, gain);
}

}  // namespace orvex::mixing
