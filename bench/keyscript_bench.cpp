// The headless keyboard script, read frame after frame as the driver reads it: a short
// script against one with a line for every frame of an hour's session (225,000 frames at
// 16 ms). Each iteration takes the same 4096 snapshots from both, one after the other,
// and reports the long script's time over the short one's. Indexed once, the long script
// costs what the short one does; scanned every frame, it cost a pass over all its lines.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "platform/session/KeyScript.h"

namespace {

using orvex::platform::headless::KeyScript;
using orvex::platform::headless::parseKeyScript;
using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kSessionFrames = 225000;
constexpr std::uint32_t kBatch = 4096;

KeyScript scriptOf(std::uint32_t lines) {
    std::string text;
    const char* keys[] = {"UP", "LEFT", "SPACE", "RIGHT W"};
    for (std::uint32_t frame = 1; frame <= lines; ++frame)
        text += std::to_string(frame * (kSessionFrames / lines)) + " " + keys[frame % 4] + "\n";
    KeyScript script;
    std::string error;
    parseKeyScript(text, "bench", &script, &error);
    return script;
}

// Nanoseconds for one batch of snapshots in frame order, from `first` on.
double batchNs(KeyScript& script, std::uint32_t first) {
    std::uint8_t keys[256];
    const auto start = Clock::now();
    for (std::uint32_t f = first; f < first + kBatch; ++f) {
        script.keysAt(f, keys);
        benchmark::DoNotOptimize(keys);
    }
    return double(
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count());
}

void BM_KeyScriptSnapshots(benchmark::State& state) {
    KeyScript shortScript = scriptOf(10), longScript = scriptOf(kSessionFrames);
    std::uint32_t first = 1;
    double shortNs = 0, longNs = 0;
    for (auto _ : state) {
        if (first + kBatch > kSessionFrames) first = 1;
        shortNs = batchNs(shortScript, first);
        longNs = batchNs(longScript, first);
        first += kBatch;
        state.counters["short_ns_per_frame"] = shortNs / kBatch;
        state.counters["long_ns_per_frame"] = longNs / kBatch;
        state.counters["long_over_short"] = longNs / shortNs;
    }
}
BENCHMARK(BM_KeyScriptSnapshots)->Iterations(50);

// Reading a long recording: 16 MB of lines of a few keys over a range, as a session of many
// hours records them, reported in bytes of script a second.
void BM_KeyScriptReading(benchmark::State& state) {
    std::string text;
    for (std::uint32_t frame = 1; text.size() < (std::size_t(16) << 20); frame += 7)
        text += std::to_string(frame) + "-" + std::to_string(frame + 5) + " LEFT UP SPACE\n";
    for (auto _ : state) {
        KeyScript script;
        std::string error;
        benchmark::DoNotOptimize(parseKeyScript(text, "bench", &script, &error));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_KeyScriptReading)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
