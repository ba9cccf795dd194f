// The headless driver's sound output. With ORVEX_AUDIO_CAPTURE it renders into a WAV file
// on the game's own thread, exactly kAudioRate frames per second of the virtual clock:
// frame n of the file is the instant n / kAudioRate s of that clock, from its start at 0.
// Without it no device is opened at all, unless SDL_AUDIODRIVER names one (a test that
// listens through SDL's disk driver asks like that): the mix is still rendered in step
// with the clock and thrown away, so sounds end when they would have been heard to end
// and a game behaves the same whether or not it is captured.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/DiagnosticsImpl.h"
#include "platform/Driver.h"
#include "platform/LittleEndian.h"
#include "platform/PrintableText.h"
#include "platform/audio/AudioDriver.h"
#include "platform/session/SettingFile.h"
#include "platform/system/Clock.h"

namespace orvex::platform {

namespace {

constexpr int kFramesPerMs = kAudioRate / 1000;
constexpr int kChunkFrames = 4096;
constexpr int kBytesPerFrame = kAudioChannels * 2;  // 16-bit samples
constexpr std::size_t kHeaderBytes = 44;

enum class Mode { Closed, Capture, Sdl, Nowhere };

struct HeadlessAudioState {
    Mode mode = Mode::Closed;
    AudioCallback callback = nullptr;
    void* user = nullptr;
    SettingFile capture;
    std::string capturePath;
    std::uint64_t framesDone = 0;  // rendered (and written, when capturing) so far
    bool exitHandlerSet = false;
    float chunk[kChunkFrames * kAudioChannels];
    std::int16_t pcm[kChunkFrames * kAudioChannels];
};

// Never destroyed: the capture is finished by an exit handler.
HeadlessAudioState& state() {
    static auto* s = new HeadlessAudioState;
    return *s;
}

// The sizes of a WAV stream whose end is not known yet: what readers of a piped WAV take.
constexpr std::uint32_t kStreamingSize = 0xFFFFFFFFu;

// A 16-bit PCM stereo header for dataBytes of samples (a stream: kStreamingSize for both
// sizes, written once, since a pipe cannot be written over).
void makeHeader(std::uint8_t h[kHeaderBytes], std::uint64_t dataBytes, bool stream) {
    const std::uint32_t data = dataBytes > 0xFFFFFFD0u ? 0xFFFFFFD0u : std::uint32_t(dataBytes);
    std::memcpy(h, "RIFF", 4);
    writeLe32(h + 4, stream ? kStreamingSize : 36 + data);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    writeLe32(h + 16, 16);
    writeLe16(h + 20, 1);  // PCM
    writeLe16(h + 22, kAudioChannels);
    writeLe32(h + 24, kAudioRate);
    writeLe32(h + 28, kAudioRate * kBytesPerFrame);
    writeLe16(h + 32, kBytesPerFrame);
    writeLe16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    writeLe32(h + 40, stream ? kStreamingSize : data);
}

// One line names the file and the reason, the run ends as failed, and nothing more is
// written: what is in the file stays a WAV of what was written before.
void failCapture(HeadlessAudioState& s, const std::string& reason) {
    // Written over the bytes already there, the header needs no more room on a full disk.
    if (s.capture.canRewrite() && s.capture.size() >= kHeaderBytes) {
        std::uint8_t h[kHeaderBytes];
        makeHeader(h, s.capture.size() - kHeaderBytes, false);
        std::string ignored;
        s.capture.writeAt(0, h, sizeof h, &ignored);
    }
    reportOutputFailure("ORVEX_AUDIO_CAPTURE " + printable(s.capturePath) +
                        ": writing failed at sound frame " + std::to_string(s.framesDone) + " (" +
                        reason + "); no more sound is written");
    s.capture.close();
}

// The header of a file says how much is in it, brought up to date at every sync.
void updateHeader(HeadlessAudioState& s) {
    if (!s.capture.isOpen() || !s.capture.canRewrite()) return;
    std::uint8_t h[kHeaderBytes];
    makeHeader(h, s.framesDone * kBytesPerFrame, false);
    std::string reason;
    if (!s.capture.writeAt(0, h, sizeof h, &reason)) failCapture(s, reason);
}

std::int16_t toPcm(float sample) {
    const float scaled = std::nearbyint(sample * 32767.0f);
    if (!(scaled > -32767.0f)) return -32767;  // also NaN
    if (scaled > 32767.0f) return 32767;
    return static_cast<std::int16_t>(scaled);
}

// Renders from the last frame done up to the virtual clock's present: into the capture
// when there is one, otherwise to nowhere.
void renderToNow() {
    HeadlessAudioState& s = state();
    const bool listening = (s.mode == Mode::Capture || s.mode == Mode::Nowhere) && s.callback;
    if (!s.capture.isOpen() && !listening) return;
    const std::uint64_t target = std::uint64_t(timeMs()) * kFramesPerMs;
    if (target <= s.framesDone) return;
    while (s.framesDone < target) {
        const int count = int(std::min<std::uint64_t>(target - s.framesDone, kChunkFrames));
        const int samples = count * kAudioChannels;
        if (listening)
            s.callback(s.user, s.chunk, count);
        else
            std::fill(s.chunk, s.chunk + samples, 0.0f);
        if (s.capture.isOpen()) {
            for (int i = 0; i < samples; ++i) s.pcm[i] = toPcm(s.chunk[i]);
            std::string reason;
            if (!s.capture.append(s.pcm, sizeof(std::int16_t) * std::size_t(samples), &reason))
                failCapture(s, reason);
        }
        s.framesDone += std::uint64_t(count);
    }
    updateHeader(s);
}

void finishCapture() {
    HeadlessAudioState& s = state();
    if (!s.capture.isOpen()) return;
    renderToNow();
    s.capture.close();
}

// At the program's end: a capture that could not be finished fails the run.
void finishCaptureAtExit() {
    finishCapture();
    endIfOutputFailed();
}

bool open(AudioCallback callback, void* user) {
    HeadlessAudioState& s = state();
    if (s.capture.isOpen()) {
        s.callback = callback;
        s.user = user;
        s.mode = Mode::Capture;
        renderToNow();  // the silence before the output opened
        return true;
    }
    const char* asked = std::getenv("SDL_AUDIODRIVER");
    if (asked && *asked && std::strcmp(asked, "dummy") != 0) {
        if (!sdlAudioDriver().open(callback, user)) return false;
        s.mode = Mode::Sdl;
        return true;
    }
    s.callback = callback;
    s.user = user;
    s.mode = Mode::Nowhere;
    s.framesDone = std::uint64_t(timeMs()) * kFramesPerMs;  // nothing before now matters
    return true;
}

void close() {
    HeadlessAudioState& s = state();
    if (s.mode == Mode::Capture || s.mode == Mode::Nowhere) renderToNow();
    if (s.mode == Mode::Sdl) sdlAudioDriver().close();
    s.mode = Mode::Closed;
    s.callback = nullptr;
    s.user = nullptr;
}

void sync() { renderToNow(); }

void lock() {
    if (state().mode == Mode::Sdl) sdlAudioDriver().lock();
}

void unlock() {
    if (state().mode == Mode::Sdl) sdlAudioDriver().unlock();
}

constexpr AudioDriver kHeadlessAudio = {"headless", open, close, sync, lock, unlock};

}  // namespace

const AudioDriver& headlessAudioDriver() { return kHeadlessAudio; }

namespace headless {

bool prepareAudioCapture() {
    HeadlessAudioState& s = state();
    finishCapture();  // a driver opened again starts a capture of its own
    s.framesDone = 0;
    const char* path = std::getenv("ORVEX_AUDIO_CAPTURE");
    if (!path || !*path) return true;
    s.capturePath = path;
    if (!s.capture.create("ORVEX_AUDIO_CAPTURE", path)) return false;
    std::uint8_t h[kHeaderBytes];
    makeHeader(h, 0, !s.capture.canRewrite());
    std::string reason;
    if (!s.capture.append(h, sizeof h, &reason)) {
        s.capture.close();
        setErrorDetail("ORVEX_AUDIO_CAPTURE " + printable(path) + ": the file cannot be written (" +
                       reason + ")");
        return false;
    }
    if (!s.exitHandlerSet) {
        std::atexit(finishCaptureAtExit);
        s.exitHandlerSet = true;
    }
    return true;
}

}  // namespace headless

}  // namespace orvex::platform
