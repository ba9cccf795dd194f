/// @file
/// OGG Vorbis files (loadOgg and the OggStream functions of platform/audio/Audio.h), decoded
/// by libvorbisfile from the file's bytes held in memory, then converted to the output's
/// format by AudioConversion.h. Only what a game's sound or music can be is accepted: one
/// or two channels at 8-192 kHz, the same layout all through (a chained file that changes
/// it is refused). A damaged packet in the middle is skipped, as players do; damage that
/// goes on ends the decoding there.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioConversion.h"
#include "platform/system/Files.h"

namespace orvex::platform {

namespace {

// A track is read whole into memory: far above any real one (an hour is some 60 MiB).
constexpr std::uint64_t kMaxTrackBytes = std::uint64_t(256) << 20;
constexpr int kMinRate = 8000;
constexpr int kMaxRate = 192000;
// Holes one after another beyond this: the rest of the file is damage, not a gap.
constexpr int kMaxHolesInARow = 32;
// Frames decoded at a time.
constexpr int kDecodeFrames = kMaxPutFrames;

bool refuse(std::string* why, const std::string& text) {
    if (why) *why = text;
    return false;
}

// libvorbisfile reads through these from the bytes in memory.
struct Bytes {
    std::string data;
    std::size_t at = 0;
};

std::size_t readBytes(void* into, std::size_t size, std::size_t count, void* source) {
    Bytes& b = *static_cast<Bytes*>(source);
    if (size == 0) return 0;
    const std::size_t n = std::min(count, (b.data.size() - b.at) / size);
    std::memcpy(into, b.data.data() + b.at, n * size);
    b.at += n * size;
    return n;
}

int seekBytes(void* source, ogg_int64_t offset, int whence) {
    Bytes& b = *static_cast<Bytes*>(source);
    const ogg_int64_t base = whence == SEEK_SET   ? 0
                             : whence == SEEK_CUR ? ogg_int64_t(b.at)
                                                  : ogg_int64_t(b.data.size());
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
    if (offset < -base || base + offset > ogg_int64_t(b.data.size())) return -1;
    b.at = std::size_t(base + offset);
    return 0;
}

long tellBytes(void* source) { return long(static_cast<Bytes*>(source)->at); }

// A damaged packet may decode to anything: what reaches the mix stays a number within
// twice full scale (a real file overshoots full scale a little, never that far).
float sane(float sample) { return std::isfinite(sample) ? std::clamp(sample, -2.0f, 2.0f) : 0.0f; }

// What libvorbisfile's refusal of the headers means.
std::string openFailure(int code) {
    switch (code) {
        case OV_ENOTVORBIS:
            return "no Vorbis headers in its Ogg pages (cut short, or another codec)";
        case OV_EVERSION:
            return "a Vorbis version this decoder does not read";
        case OV_EBADHEADER:
            return "its Vorbis headers are damaged";
        case OV_EREAD:
            return "its Vorbis headers are cut short";
        default:
            return "not a Vorbis file that can be read";
    }
}

// One open file: the bytes and the decoder reading them.
struct Decoder {
    Bytes bytes;
    OggVorbis_File file{};
    bool open = false;
    int channels = 0;
    int rate = 0;
    std::int64_t frames = 0;  // of the file, at its own rate
    int holesInARow = 0;

    ~Decoder() {
        if (open) ov_clear(&file);
    }

    // Reads the file and its headers; false with why.
    bool start(const char* fileName, std::uint64_t maxBytes, const char* what, std::string* why) {
        if (!fileName || !*fileName) return refuse(why, "no file name given");
        std::string reason;
        if (!readRegularFile(fileName, maxBytes, what, &bytes.data, &reason))
            return refuse(why, reason);
        const ov_callbacks callbacks = {readBytes, seekBytes, nullptr, tellBytes};
        const int opened = ov_open_callbacks(&bytes, &file, nullptr, 0, callbacks);
        if (opened != 0) return refuse(why, openFailure(opened));
        open = true;
        const vorbis_info* info = ov_info(&file, -1);
        if (!info) return refuse(why, "its Vorbis headers are damaged");
        channels = info->channels;
        rate = int(std::min<long>(info->rate, kMaxRate + 1));
        if (channels != 1 && channels != 2)
            return refuse(why, std::to_string(channels) + " channels (mono or stereo only)");
        if (info->rate < kMinRate || info->rate > kMaxRate)
            return refuse(why, std::to_string(info->rate) + " samples per second (" +
                                   std::to_string(kMinRate) + " to " + std::to_string(kMaxRate) +
                                   " only)");
        for (int link = 0; link < ov_streams(&file); ++link) {
            const vorbis_info* each = ov_info(&file, link);
            if (!each || each->channels != info->channels || each->rate != info->rate)
                return refuse(why, "its channels or rate change part way through");
        }
        const ogg_int64_t total = ov_pcm_total(&file, -1);
        if (total <= 0) return refuse(why, "it holds no samples");
        frames = std::int64_t(total);
        return true;
    }

    // Decodes up to count frames of the file, interleaved, into out; 0 at the end.
    int decode(float* out, int count) {
        while (true) {
            float** pcm = nullptr;
            int link = 0;
            const long got = ov_read_float(&file, &pcm, count, &link);
            if (got == OV_HOLE && ++holesInARow <= kMaxHolesInARow) continue;
            if (got <= 0) return 0;
            holesInARow = 0;
            // A chained file was checked to keep one layout, but never trust a count.
            const int n = int(std::min<long>(got, count));
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c) out[i * channels + c] = sane(pcm[c][i]);
            return n;
        }
    }

    bool seek(std::int64_t frame) {
        holesInARow = 0;
        return ov_pcm_seek(&file, ogg_int64_t(frame)) == 0;
    }

    bool needsConversion() const { return channels != kAudioChannels || rate != kAudioRate; }
};

}  // namespace

bool loadOgg(const char* fileName, std::vector<float>* out, std::string* why) {
    Decoder d;
    if (!d.start(fileName, std::uint64_t(kMaxSoundFileBytes), "a sound", why)) return false;
    const std::int64_t limit = std::int64_t(d.rate) * kMaxSoundSeconds;
    const std::string tooLong = "longer than " + std::to_string(kMaxSoundSeconds) + " seconds";
    if (d.frames > limit) return refuse(why, tooLong);

    AudioConversion* conversion =
        d.needsConversion() ? startAudioConversion(d.channels, d.rate) : nullptr;
    std::vector<float> piece(std::size_t(kDecodeFrames) * kAudioChannels);
    std::vector<float> converted;
    std::int64_t decoded = 0;
    bool fine = true;
    const auto takeConverted = [&] {
        for (int n; (n = takeAudio(conversion, piece.data(), kDecodeFrames)) > 0;)
            converted.insert(converted.end(), piece.begin(), piece.begin() + n * kAudioChannels);
    };
    for (int n; fine && (n = d.decode(piece.data(), kDecodeFrames)) > 0;) {
        decoded += n;
        // The length in the last page may lie: the samples themselves are counted too.
        if (decoded > limit) {
            fine = refuse(why, tooLong);
        } else if (!conversion) {
            converted.insert(converted.end(), piece.begin(), piece.begin() + n * kAudioChannels);
        } else {
            putAudio(conversion, piece.data(), n);
            takeConverted();
        }
    }
    if (fine && decoded == 0) fine = refuse(why, "its audio is damaged: no sample decodes");
    if (fine && conversion) {
        finishAudioConversion(conversion);
        takeConverted();
    }
    endAudioConversion(conversion);
    if (fine) out->insert(out->end(), converted.begin(), converted.end());
    return fine;
}

struct OggStream {
    Decoder decoder;
    AudioConversion* conversion = nullptr;  // nullptr: the file is in the output's format
    std::int64_t loopStart = -1;
    bool ended = false;  // nothing more is decoded; the conversion may still hold some
    std::vector<float> piece;

    ~OggStream() { endAudioConversion(conversion); }
};

OggStream* openOggStream(const char* fileName, std::string* why) {
    auto* stream = new OggStream;
    if (!stream->decoder.start(fileName, kMaxTrackBytes, "a music track", why)) {
        delete stream;
        return nullptr;
    }
    // Decoding the first piece finds damage past the headers before the track is kept.
    std::vector<float> first(std::size_t(kDecodeFrames) * 2);
    if (stream->decoder.decode(first.data(), kDecodeFrames) <= 0 || !stream->decoder.seek(0)) {
        refuse(why, "its audio is damaged: no sample decodes");
        delete stream;
        return nullptr;
    }
    stream->piece.resize(std::size_t(kDecodeFrames) * kAudioChannels);
    if (stream->decoder.needsConversion())
        stream->conversion = startAudioConversion(stream->decoder.channels, stream->decoder.rate);
    return stream;
}

void closeOggStream(OggStream* stream) { delete stream; }

std::int64_t oggStreamFrames(const OggStream* stream) { return stream->decoder.frames; }

int oggStreamRate(const OggStream* stream) { return stream->decoder.rate; }

void setOggStreamLoop(OggStream* stream, std::int64_t loopStart) { stream->loopStart = loopStart; }

void rewindOggStream(OggStream* stream) {
    stream->ended = !stream->decoder.seek(0);
    if (stream->conversion) clearAudioConversion(stream->conversion);
}

int readOggStream(OggStream* stream, float* frames, int count) {
    int done = 0;
    // A loop that decodes nothing (its start at the very end, or damage there) ends the
    // stream instead of spinning.
    bool loopedWithoutSamples = false;
    while (done < count) {
        float* at = frames + done * kAudioChannels;
        if (stream->conversion) {
            const int n = takeAudio(stream->conversion, at, count - done);
            done += n;
            if (n > 0) continue;
        }
        if (stream->ended) break;
        const int n =
            stream->decoder.decode(stream->piece.data(), std::min(count - done, kDecodeFrames));
        if (n > 0) {
            loopedWithoutSamples = false;
            if (stream->conversion) {
                putAudio(stream->conversion, stream->piece.data(), n);
            } else {
                std::copy(stream->piece.begin(), stream->piece.begin() + n * kAudioChannels, at);
                done += n;
            }
            continue;
        }
        if (stream->loopStart >= 0 && !loopedWithoutSamples &&
            stream->decoder.seek(stream->loopStart)) {
            loopedWithoutSamples = true;
            continue;
        }
        if (stream->conversion) finishAudioConversion(stream->conversion);
        stream->ended = true;
    }
    std::fill(frames + done * kAudioChannels, frames + count * kAudioChannels, 0.0f);
    return done;
}

}  // namespace orvex::platform
