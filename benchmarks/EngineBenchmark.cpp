#include <benchmark/benchmark.h>

#include "ReverseDelay.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr double bpm = 120.0;
constexpr int framesPerIteration = 48000; // one second of audio: at 120 BPM a segment boundary or more per iteration

struct TestSignal
{
    std::vector<float> left, right;

    TestSignal() : left (framesPerIteration), right (framesPerIteration)
    {
        std::uint32_t seed = 12345u;
        for (std::size_t i = 0; i < left.size(); ++i)
        {
            seed = seed * 1664525u + 1013904223u;
            const float noise = static_cast<float> (seed >> 8) / 16777216.0f - 0.5f;
            const float tone = std::sin (0.0131f * static_cast<float> (i));
            left[i] = 0.5f * tone + 0.2f * noise;
            right[i] = 0.5f * tone - 0.2f * noise;
        }
    }
};

void reportPerFrame (benchmark::State& state)
{
    const auto frames = static_cast<double> (framesPerIteration);
    state.SetItemsProcessed (state.iterations() * framesPerIteration);
    // Seconds per stereo frame (shown with an SI prefix: "52n" is 52 ns) and seconds of audio per CPU second.
    state.counters["time_per_frame"] = benchmark::Counter (frames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["realtime_factor"] = benchmark::Counter (frames / sampleRate, benchmark::Counter::kIsIterationInvariantRate);
}

// The macro held at x = percent / 100 after it has settled: the usual case while playing.
void ReverseDelay_ProcessFrame (benchmark::State& state)
{
    static const TestSignal signal;
    ReverseDelay engine;
    engine.prepare (sampleRate);
    engine.setMixTarget (static_cast<float> (state.range (0)) / 100.0f);
    for (int i = 0; i < 2 * framesPerIteration; ++i) // past the 40 ms smoothing and the first segments
        engine.processFrame (signal.left[static_cast<std::size_t> (i % framesPerIteration)], 0.0f, bpm);

    for (auto _ : state)
    {
        for (std::size_t i = 0; i < signal.left.size(); ++i)
        {
            const auto wet = engine.processFrame (signal.left[i], signal.right[i], bpm);
            benchmark::DoNotOptimize (wet);
        }
    }
    reportPerFrame (state);
}
BENCHMARK (ReverseDelay_ProcessFrame)->Arg (0)->Arg (50)->Arg (100)->Unit (benchmark::kMillisecond);

// The macro swept back and forth every block, so it never settles: the worst case for the engine.
void ReverseDelay_ProcessFrameWhileTurning (benchmark::State& state)
{
    static const TestSignal signal;
    ReverseDelay engine;
    engine.prepare (sampleRate);
    int block = 0;
    for (auto _ : state)
    {
        for (std::size_t start = 0; start < signal.left.size(); start += 256, ++block)
        {
            engine.setMixTarget ((block / 100) % 2 == 0 ? 1.0f : 0.0f);
            for (std::size_t i = start; i < start + 256 && i < signal.left.size(); ++i)
            {
                const auto wet = engine.processFrame (signal.left[i], signal.right[i], bpm);
                benchmark::DoNotOptimize (wet);
            }
        }
    }
    reportPerFrame (state);
}
BENCHMARK (ReverseDelay_ProcessFrameWhileTurning)->Unit (benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
