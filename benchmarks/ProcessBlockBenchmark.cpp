// The whole block path against the bare engine over the same frames: the difference between
// ProcessBlock_Stereo512 and ProcessBlock_BareEngineStereo512 at equal mix is what the gains,
// the engage crossfade, the dry copy and the meters cost on top of the engine.
#include <benchmark/benchmark.h>

#include "PluginProcessor.h"

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double engineBpm = 80.0; // what the processor runs at without a host tempo

juce::AudioBuffer<float> noiseInput()
{
    juce::Random random (42);
    juce::AudioBuffer<float> input (2, blockSize);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < blockSize; ++i)
            input.setSample (ch, i, 0.5f * (random.nextFloat() - 0.5f));
    return input;
}

float mixFromArgument (const benchmark::State& state) { return static_cast<float> (state.range (0)) / 100.0f; }

/** Seconds of stereo audio handled per second of CPU time. */
void reportRealTimeFactor (benchmark::State& state)
{
    state.SetItemsProcessed (state.iterations() * blockSize);
    state.counters["realTimeFactor"] = benchmark::Counter (static_cast<double> (state.iterations()) * blockSize / sampleRate,
                                                           benchmark::Counter::kIsRate);
}

void ProcessBlock_Stereo512 (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    EqAudioProcessor processor;
    auto* mix = processor.valueTreeState.getParameter (ParamIDs::reverseMix);
    mix->setValueNotifyingHost (mix->convertTo0to1 (mixFromArgument (state)));
    processor.prepareToPlay (sampleRate, blockSize);

    const auto input = noiseInput();
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;

    // Two seconds first, so the macro has settled and segments are playing.
    for (int i = 0; i < static_cast<int> (2 * sampleRate) / blockSize; ++i)
    {
        block.makeCopyOf (input, true);
        processor.processBlock (block, midi);
    }

    for (auto _ : state)
    {
        block.makeCopyOf (input, true);
        processor.processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0)[0]);
    }
    reportRealTimeFactor (state);
}
BENCHMARK (ProcessBlock_Stereo512)->Arg (50)->Arg (100);

void ProcessBlock_BareEngineStereo512 (benchmark::State& state)
{
    ReverseDelay engine;
    engine.prepare (sampleRate);
    engine.setMixTarget (mixFromArgument (state));

    const auto input = noiseInput();
    juce::AudioBuffer<float> block (2, blockSize);

    const auto runBlock = [&]
    {
        block.makeCopyOf (input, true);
        auto* left = block.getWritePointer (0);
        auto* right = block.getWritePointer (1);
        for (int i = 0; i < blockSize; ++i)
        {
            const auto wet = engine.processFrame (left[i], right[i], engineBpm);
            left[i] = wet.left;
            right[i] = wet.right;
        }
    };

    for (int i = 0; i < static_cast<int> (2 * sampleRate) / blockSize; ++i)
        runBlock();

    for (auto _ : state)
    {
        runBlock();
        benchmark::DoNotOptimize (block.getReadPointer (0)[0]);
    }
    reportRealTimeFactor (state);
}
BENCHMARK (ProcessBlock_BareEngineStereo512)->Arg (50)->Arg (100);
} // namespace
