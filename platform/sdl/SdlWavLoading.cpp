// Sound files (loadWav, platform/audio/Audio.h): SDL's WAV loader, then one conversion to the
// output's format.
#include <SDL.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"

namespace orvex::platform {

namespace {

bool refuse(std::string* why, const std::string& text) {
    if (why) *why = text;
    return false;
}

}  // namespace

bool loadWav(const char* fileName, std::vector<float>* out, std::string* why) {
    if (!fileName || !*fileName) return refuse(why, "no file name given");
    struct stat info {};
    if (stat(fileName, &info) != 0) return refuse(why, std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return refuse(why, "not a regular file");
    if (info.st_size > kMaxSoundFileBytes) return refuse(why, "larger than 32 MiB");

    SDL_AudioSpec source{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(fileName, &source, &data, &length))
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
    const std::size_t bytes = cvt.needed ? std::size_t(cvt.len_cvt) : std::size_t(length);
    const std::size_t samples = bytes / sizeof(float) / kAudioChannels * kAudioChannels;
    const std::size_t first = out->size();
    out->resize(first + samples);
    std::memcpy(out->data() + first, buffer.data(), samples * sizeof(float));
    return true;
}

}  // namespace orvex::platform
