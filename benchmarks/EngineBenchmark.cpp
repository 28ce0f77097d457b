#include <benchmark/benchmark.h>

#include "ReverseDelay.h"

namespace
{
constexpr double sampleRate = 48000.0;

void ReverseDelay_ProcessFrame (benchmark::State& state)
{
    ReverseDelay engine;
    engine.prepare (sampleRate);
    engine.setMixTarget (static_cast<float> (state.range (0)) / 100.0f);
    float phase = 0.0f;
    for (auto _ : state)
    {
        phase += 0.01f;
        const auto wet = engine.processFrame (phase, -phase, 120.0);
        benchmark::DoNotOptimize (wet);
    }
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (ReverseDelay_ProcessFrame)->Arg (0)->Arg (50)->Arg (100);
} // namespace

BENCHMARK_MAIN();
