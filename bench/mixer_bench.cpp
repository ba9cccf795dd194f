// The sound mixer's cost: one second of output (48000 stereo frames, pulled in pieces of
// 512 frames as SDL's device asks for them) with all 16 voices busy, looping the demo's
// five generated effects at mixed volumes and pans, with and without the demo's tune
// rendered by the real plug-in. Beside it in each iteration: one memcpy of that second's
// output bytes. "core" is the share of one processor core the mix takes while playing.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "music/ModPlugInterface.h"
#include "platform/audio/Audio.h"
#include "sound/Mixer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRate = orvex::platform::kAudioRate;
constexpr int kPiece = 512;

double seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

struct Effects {
    Effects() {
        for (const char* name :
             {"Laser.wav", "Flame.wav", "Explosion.wav", "AsteroidBreak.wav", "WeaponSwitch.wav"}) {
            std::vector<float> frames;
            std::string why;
            ok = orvex::platform::loadWav((std::string(ORVEX_DEMO_DIR "/") + name).c_str(), &frames,
                                          &why) &&
                 ok;
            sounds.push_back(std::move(frames));
        }
    }
    bool ok = true;
    std::vector<std::vector<float>> sounds;
};

// The demo's tune, through the plug-in's entry points for a host that mixes.
struct Tune {
    Tune() {
        library = dlopen(ORVEX_DEMO_DIR "/npmod32.so", RTLD_NOW);
        if (!library) return;
        auto create = reinterpret_cast<ModPlugCreateExFn>(dlsym(library, "ModPlug_CreateEx"));
        auto host =
            reinterpret_cast<ModPlugSetHostOutputFn>(dlsym(library, "ModPlug_SetHostOutput"));
        auto load = reinterpret_cast<ModPlugLoadFn>(dlsym(library, "ModPlug_Load"));
        auto play = reinterpret_cast<ModPlugPlayFn>(dlsym(library, "ModPlug_Play"));
        render = reinterpret_cast<ModPlugRenderFn>(dlsym(library, "ModPlug_Render"));
        destroy = reinterpret_cast<ModPlugDestroyFn>(dlsym(library, "ModPlug_Destroy"));
        if (!create || !host || !load || !play || !render || !destroy) return;
        player = create("loop|true");
        ok =
            player && host(player, kRate) && load(player, ORVEX_DEMO_DIR "/PX.mod") && play(player);
    }
    ~Tune() {
        if (player) destroy(player);
        if (library) dlclose(library);
    }
    static int pull(void* self, float* frames, int count) {
        const Tune& t = *static_cast<const Tune*>(self);
        return t.render(t.player, frames, count);
    }
    void* library = nullptr;
    NpmodPlayer* player = nullptr;
    ModPlugRenderFn render = nullptr;
    ModPlugDestroyFn destroy = nullptr;
    bool ok = false;
};

void BM_MixerSecond(benchmark::State& state) {
    const bool withMusic = state.range(0) != 0;
    static Effects effects;
    if (!effects.ok) {
        state.SkipWithError("the demo's WAV files are missing: build the demo first");
        return;
    }
    Tune tune;
    if (withMusic && !tune.ok) {
        state.SkipWithError("the plug-in or PX.mod is missing: build the demo first");
        return;
    }
    orvex::mixing::Mixer mixer;
    if (withMusic) mixer.setMusic(&Tune::pull, &tune);
    for (int v = 0; v < orvex::mixing::Mixer::kVoices; ++v) {
        const std::vector<float>& s = effects.sounds[std::size_t(v) % effects.sounds.size()];
        mixer.start(s.data(), std::int64_t(s.size() / 2), 40 + 4 * v, -90 + 12 * v, true);
    }
    std::vector<float> out(std::size_t(kRate) * 2), copy(out.size());
    double mixSeconds = 0, copySeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int done = 0; done < kRate; done += kPiece)
            mixer.render(out.data() + 2 * done, std::min(kPiece, kRate - done));
        const auto mixed = Clock::now();
        std::memcpy(copy.data(), out.data(), out.size() * sizeof(float));
        benchmark::DoNotOptimize(copy.data());
        const auto copied = Clock::now();
        mixSeconds += seconds(start, mixed);
        copySeconds += seconds(mixed, copied);
    }
    const double n = double(state.iterations());
    state.counters["core"] = mixSeconds / n;  // seconds of work per second of sound
    state.counters["mix/memcpy"] = mixSeconds / copySeconds;
    state.counters["mix_us"] = mixSeconds / n * 1e6;
}

BENCHMARK(BM_MixerSecond)
    ->ArgName("music")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("min", [](const std::vector<double>& v) {
        return *std::min_element(v.begin(), v.end());
    });

}  // namespace
