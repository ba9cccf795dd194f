#include "Player.h"

#include <libopenmpt/libopenmpt.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <vector>

#include "platform/sdl/SdlQuiet.h"

namespace npmod32 {

namespace {

constexpr int kSilentRate = 8000;  // the lowest rate the decoder takes: cheapest to skip time
constexpr int kChannels = 2;

// Plain POSIX reads: nothing here may throw across the plug-in's C boundary, and a
// directory or a device is no module.
bool readWholeFile(const char* fileName, std::vector<char>* out) {
    // Non-blocking: opening a FIFO must not wait for a writer that never comes.
    const int fd = open(fileName, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
    if (ok) {
        out->resize(static_cast<std::size_t>(info.st_size));
        std::size_t got = 0;
        while (ok && got < out->size()) {
            const ssize_t n = read(fd, out->data() + got, out->size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0)
                ok = false;
            else
                got += static_cast<std::size_t>(n);
        }
    }
    close(fd);
    return ok;
}

openmpt_module* decode(const std::vector<char>& data) {
    // The decoder's own messages must never reach the console.
    return openmpt_module_create_from_memory2(data.data(), data.size(), openmpt_log_func_silent,
                                              nullptr, openmpt_error_func_ignore, nullptr, nullptr,
                                              nullptr, nullptr);
}

}  // namespace

Player::Player(const PlayerOptions& options) : options_(options) {}

Player::~Player() {
    // Closing waits for the audio thread, so the module can go afterwards unguarded.
    if (device_) SDL_CloseAudioDevice(device_);
    if (audioInitialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (module_) openmpt_module_destroy(module_);
}

void Player::applyOptions(openmpt_module* module) const {
    openmpt_module_set_repeat_count(module, options_.loop ? -1 : 0);
}

bool Player::load(const char* fileName) {
    if (!fileName) return false;
    std::vector<char> data;
    if (!readWholeFile(fileName, &data)) return false;
    openmpt_module* fresh = decode(data);
    if (!fresh) return false;
    applyOptions(fresh);

    // As the stopping line shows it: no byte of the name may act on the terminal.
    std::string name = fileName;
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    openmpt_module* old = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        catchUpSilently();
        old = module_;
        module_ = fresh;
        fileName_.swap(name);
        budget_.reset();
        ended_ = false;
        silentSince_ = Clock::now();
    }
    if (old) openmpt_module_destroy(old);
    return true;
}

bool Player::play() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!module_) return false;
    }
    if (output_ == Output::NotOpened) openOutput();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        catchUpSilently();
        // A song that has run out starts again from its beginning.
        if (ended_) {
            openmpt_module_set_position_seconds(module_, 0.0);
            ended_ = false;
        }
        playing_ = !budget_.over();
        silentSince_ = Clock::now();
    }
    // Never call into SDL's device while holding the mutex: its callback takes both locks.
    if (device_) SDL_PauseAudioDevice(device_, 0);
    return true;
}

void Player::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        catchUpSilently();
        playing_ = false;
    }
    if (device_) SDL_PauseAudioDevice(device_, 1);
}

void Player::setPositionMs(std::int32_t position) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!module_) return;
    catchUpSilently();
    openmpt_module_set_position_seconds(module_, std::max<std::int32_t>(position, 0) / 1000.0);
    ended_ = false;
    silentSince_ = Clock::now();
}

bool Player::useHostOutput(int sampleRate) {
    if (sampleRate <= 0) return false;
    if (output_ == Output::Host) return true;
    if (output_ != Output::NotOpened) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    sampleRate_ = sampleRate;
    output_ = Output::Host;
    return true;
}

void Player::setVolume(int percent) {
    gain_.store(float(std::clamp(percent, 0, 100)) / 100.0f, std::memory_order_relaxed);
}

void Player::openOutput() {
    orvex::platform::sdl::QuietSdlLog quiet;
    // SIGINT and SIGTERM belong to the host program, which ends its game on them; SDL's
    // own handlers would turn them into events that nobody here reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return goSilent();
    audioInitialised_ = true;

    // With no device listed, opening one would only make the system's sound library
    // print complaints of its own.
    if (SDL_GetNumAudioDevices(0) <= 0 &&
        !orvex::platform::sdl::isStandInAudioDriver(SDL_GetCurrentAudioDriver()))
        return goSilent();

    SDL_AudioSpec wanted{};
    wanted.freq = 48000;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = kChannels;
    wanted.samples = 1024;
    wanted.callback = &Player::audioCallback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) return goSilent();
    sampleRate_ = obtained.freq;
    output_ = Output::Device;
}

void Player::goSilent() {
    if (audioInitialised_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioInitialised_ = false;
    }
    output_ = Output::Silent;
    std::cerr << "npmod32: no audio device, playing silently" << std::endl;
}

void Player::catchUpSilently() {
    const Clock::time_point now = Clock::now();
    const Clock::time_point since = silentSince_;
    silentSince_ = now;
    if (output_ != Output::Silent || !playing_ || !module_ || ended_) return;

    const double seconds = std::chrono::duration<double>(now - since).count();
    std::size_t frames = static_cast<std::size_t>(seconds * kSilentRate);
    std::int16_t scratch[1024];
    while (frames > 0) {
        const std::size_t chunk = std::min<std::size_t>(frames, std::size(scratch));
        const double started = threadSeconds();
        const std::size_t done = openmpt_module_read_mono(module_, kSilentRate, chunk, scratch);
        if (!withinBudget(started, done, kSilentRate)) return;
        if (done == 0) {
            ended_ = true;
            return;
        }
        frames -= done;
    }
}

bool Player::withinBudget(double since, std::size_t frames, int rate) {
    if (budget_.spend(threadSeconds() - since, double(frames) / double(rate))) return true;
    playing_ = false;
    // Once, on whichever thread rendered, and formatted without allocating.
    char line[160];
    std::snprintf(line, sizeof line,
                  ": the music stops: it took %.2f s of processor time to render %.2f s of music "
                  "(at most %.0f s for each second it plays)",
                  budget_.cost(), budget_.music(), RenderBudget::kCostPerSecond);
    std::cerr << "npmod32: " << fileName_ << line << std::endl;
    return false;
}

void Player::audioCallback(void* self, Uint8* stream, int length) {
    static_cast<Player*>(self)->render(reinterpret_cast<float*>(stream),
                                       length / static_cast<int>(sizeof(float) * kChannels));
}

int Player::render(float* frames, int count) {
    int filled = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        while (playing_ && module_ && !ended_ && filled < count) {
            const double since = threadSeconds();
            const std::size_t done = openmpt_module_read_interleaved_float_stereo(
                module_, sampleRate_, static_cast<std::size_t>(count - filled),
                frames + filled * kChannels);
            if (done == 0) ended_ = true;
            filled += static_cast<int>(done);
            withinBudget(since, done, sampleRate_);
        }
    }
    std::fill(frames + filled * kChannels, frames + count * kChannels, 0.0f);
    const float gain = gain_.load(std::memory_order_relaxed);
    if (gain != 1.0f)
        for (int i = 0; i < filled * kChannels; ++i) frames[i] *= gain;
    return filled;
}

}  // namespace npmod32
