// Sound files (loadWav, platform/audio/Audio.h): read whole once, their sizes held to the
// file's own, then SDL's WAV loader from memory and one conversion to the output's format.
#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/LittleEndian.h"
#include "platform/audio/Audio.h"

namespace orvex::platform {

namespace {

bool refuse(std::string* why, const std::string& text) {
    if (why) *why = text;
    return false;
}

// Opened once, without blocking (a FIFO would wait for a writer), and asked what it is
// through the open file: no other file can take its place between the check and the read.
bool readWavFile(const char* fileName, std::vector<std::uint8_t>* bytes, std::string* why) {
    const int fd = ::open(fileName, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return refuse(why, std::strerror(errno));
    struct stat info {};
    std::string reason;
    if (::fstat(fd, &info) != 0)
        reason = std::strerror(errno);
    else if (!S_ISREG(info.st_mode))
        reason = "not a regular file";
    else if (info.st_size > kMaxSoundFileBytes)
        reason = "larger than 32 MiB";
    std::uint8_t buffer[65536];
    while (reason.empty()) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) reason = std::strerror(errno);
        if (n <= 0) break;
        // A file that grows while it is read is held to the same limit.
        if (bytes->size() + std::size_t(n) > std::size_t(kMaxSoundFileBytes))
            reason = "larger than 32 MiB";
        else
            bytes->insert(bytes->end(), buffer, buffer + n);
    }
    ::close(fd);
    return reason.empty() || refuse(why, reason);
}

// SDL allocates what a chunk's header claims before reading it: an 84-byte file claiming a
// 2 GiB chunk would ask for 2 GiB. Every size is cut to what the file holds after it, so the
// loader never asks for more than the file's own size; a file cut short plays what it has.
void boundSizesByTheFile(std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0) return;
    const auto bound = [&](std::size_t at) {
        const std::size_t after = bytes.size() - (at + 8);
        if (readLe32(&bytes[at + 4]) > after) writeLe32(&bytes[at + 4], std::uint32_t(after));
        return std::size_t(readLe32(&bytes[at + 4]));
    };
    bound(0);
    for (std::size_t at = 12; bytes.size() - at >= 8;) {
        const std::size_t size = bound(at);
        at += 8 + size + (size & 1);  // chunks are padded to an even length
        if (at >= bytes.size()) break;
    }
}

// A float file may hold NaN and infinite samples, which the mix would play as full-scale
// clicks (and a resampler would spread to their neighbours): they become silence.
void clearNonFiniteSamples(SDL_AudioFormat format, Uint8* data, Uint32 length) {
    if (!SDL_AUDIO_ISFLOAT(format)) return;
    const bool big = SDL_AUDIO_ISBIGENDIAN(format);
    for (Uint32 at = 0; at + 4 <= length; at += 4) {
        Uint8* p = data + at;
        const std::uint32_t bits = big ? (std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 |
                                          std::uint32_t(p[2]) << 8 | p[3])
                                       : readLe32(p);
        float sample = 0.0f;
        std::memcpy(&sample, &bits, sizeof sample);
        if (!std::isfinite(sample)) std::memset(p, 0, 4);
    }
}

}  // namespace

bool loadWav(const char* fileName, std::vector<float>* out, std::string* why) {
    if (!fileName || !*fileName) return refuse(why, "no file name given");
    std::vector<std::uint8_t> bytes;
    if (!readWavFile(fileName, &bytes, why)) return false;
    boundSizesByTheFile(bytes);

    SDL_AudioSpec source{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!memory || !SDL_LoadWAV_RW(memory, 1, &source, &data, &length))
        return refuse(why, std::string("not a WAV file SDL can read: ") + SDL_GetError());
    if (source.channels != 1 && source.channels != 2) {
        SDL_FreeWAV(data);
        return refuse(why, std::to_string(source.channels) + " channels (mono or stereo only)");
    }

    const int bytesPerFrame = int(SDL_AUDIO_BITSIZE(source.format) / 8) * source.channels;
    if (source.freq <= 0 || bytesPerFrame <= 0 ||
        length / Uint32(bytesPerFrame) > Uint32(source.freq) * kMaxSoundSeconds) {
        SDL_FreeWAV(data);
        return refuse(why, "longer than " + std::to_string(kMaxSoundSeconds) + " seconds");
    }
    // A data chunk of no samples is a sound of no frames (and data may be null).
    if (!data || length < Uint32(bytesPerFrame)) {
        SDL_FreeWAV(data);
        return true;
    }
    clearNonFiniteSamples(source.format, data, length);

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, source.format, source.channels, source.freq, AUDIO_F32SYS,
                          kAudioChannels, kAudioRate) < 0) {
        SDL_FreeWAV(data);
        return refuse(why, std::string("its samples cannot be converted: ") + SDL_GetError());
    }
    std::vector<Uint8> buffer(std::size_t(length) * std::size_t(cvt.len_mult) + 64);
    std::memcpy(buffer.data(), data, length);
    SDL_FreeWAV(data);
    cvt.buf = buffer.data();
    cvt.len = int(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0)
        return refuse(why, std::string("its samples cannot be converted: ") + SDL_GetError());
    const std::size_t bytesOut = cvt.needed ? std::size_t(cvt.len_cvt) : std::size_t(length);
    const std::size_t samples = bytesOut / sizeof(float) / kAudioChannels * kAudioChannels;
    const std::size_t first = out->size();
    out->resize(first + samples);
    std::memcpy(out->data() + first, buffer.data(), samples * sizeof(float));
    return true;
}

}  // namespace orvex::platform
