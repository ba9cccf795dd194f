// Conversion to the output's format (platform/audio/AudioConversion.h).
#include "platform/audio/AudioConversion.h"

#include <cmath>
#include <vector>

#include "platform/audio/Audio.h"

namespace orvex::platform {

struct AudioConversion {
    int channels = 0;
    double step = 1.0;        // source frames per output frame
    std::vector<float> held;  // stereo source frames, from the one before the next output's
    double position = 1.0;    // of the next output frame, in frames of held
    bool finished = false;
    double end = 0.0;  // once finished: where the source's frames end in held

    std::size_t frames() const { return held.size() / 2; }
    void reset() {
        held.assign(2, 0.0f);  // silence before the first frame
        position = 1.0;
        finished = false;
    }
};

AudioConversion* startAudioConversion(int channels, int rate) {
    auto* c = new AudioConversion;
    c->channels = channels;
    c->step = double(rate) / double(kAudioRate);
    c->held.reserve(std::size_t(kMaxPutFrames + 8) * 2);
    c->reset();
    return c;
}

void endAudioConversion(AudioConversion* conversion) { delete conversion; }

void putAudio(AudioConversion* c, const float* frames, int count) {
    for (int i = 0; i < count; ++i) {
        const float left = frames[i * c->channels];
        c->held.push_back(left);
        c->held.push_back(c->channels == 2 ? frames[i * 2 + 1] : left);
    }
}

void finishAudioConversion(AudioConversion* c) {
    c->end = double(c->frames());
    c->held.insert(c->held.end(), 4, 0.0f);  // silence after the last frame
    c->finished = true;
}

void clearAudioConversion(AudioConversion* c) { c->reset(); }

int takeAudio(AudioConversion* c, float* out, int count) {
    int n = 0;
    while (n < count) {
        const auto i = std::size_t(c->position);
        if (c->finished ? c->position >= c->end : i + 2 >= c->frames()) break;
        const float f = float(c->position - double(i));
        for (std::size_t ch = 0; ch < 2; ++ch) {
            const float y0 = c->held[(i - 1) * 2 + ch], y1 = c->held[i * 2 + ch];
            const float y2 = c->held[(i + 1) * 2 + ch], y3 = c->held[(i + 2) * 2 + ch];
            // Catmull-Rom through y1 and y2.
            const float a = -0.5f * y0 + 1.5f * y1 - 1.5f * y2 + 0.5f * y3;
            const float b = y0 - 2.5f * y1 + 2.0f * y2 - 0.5f * y3;
            const float d = 0.5f * (y2 - y0);
            out[2 * n + int(ch)] = ((a * f + b) * f + d) * f + y1;
        }
        c->position += c->step;
        ++n;
    }
    // Only the frame before the next output's is needed again.
    const std::size_t used = std::size_t(c->position) - 1;
    if (used > 0) {
        c->held.erase(c->held.begin(), c->held.begin() + std::ptrdiff_t(used * 2));
        c->position -= double(used);
        if (c->finished) c->end -= double(used);
    }
    return n;
}

}  // namespace orvex::platform
