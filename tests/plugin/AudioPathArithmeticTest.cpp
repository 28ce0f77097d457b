// The audio path's arithmetic, bit for bit: input gain, the engine, the wet/dry mix, output
// gain and the engage crossfade, each rounded where it is written, while every ramp moves.
// This file is built with fused multiply-adds off, so the expected output below is the
// arithmetic as written; the same test also runs against an audio path built for a target
// with FMA (see tests/CMakeLists.txt), where a compiler left free to fuse would differ.
#include "AudioPathFixture.h"

#include <cstring>
#include <vector>

using namespace AudioPathTesting;

namespace
{
struct BlockSettings
{
    float reverseMix;
    float inputGainDb;
    float outputGainDb;
    bool engaged;
};

/** Changes at block starts: the mix glides, the gains ramp, and the crossfade runs both ways. */
const BlockSettings schedule[] = {
    { 0.6f, -3.0f, 2.0f, true },  { 0.6f, -3.0f, 2.0f, true },  { 0.45f, 4.5f, -7.5f, false },
    { 0.45f, 4.5f, -7.5f, true }, { 0.9f, 4.5f, 11.0f, true },  { 0.2f, -9.0f, 11.0f, false },
    { 0.2f, -9.0f, 0.0f, true },  { 0.75f, 0.0f, -19.0f, true },
};
constexpr int blockSize = 256;

float gainFor (float db) { return juce::Decibels::decibelsToGain (db, -100.0f); }

float finiteOrZero (float sample) { return std::isfinite (sample) ? sample : 0.0f; }

float crossfaded (float dry, float processed, float outputGain, float engage)
{
    if (engage == 1.0f)
        return outputGain * processed;
    if (engage == 0.0f)
        return dry;
    return (1.0f - engage) * dry + engage * (outputGain * processed);
}

/** What the processor's parameters hold, as the audio path reads them. */
BlockSettings rawSettings (const EqAudioProcessor& processor)
{
    return { processor.reverseMixParam->load(), processor.inputGainParam->load(),
             processor.outputGainParam->load(), processor.engagedParam->load() > 0.5f };
}

/** The audio path written out from its parts: an engine and three ramps of its own. */
juce::AudioBuffer<float> expectedOutput (const juce::AudioBuffer<float>& input, const std::vector<BlockSettings>& blocks)
{
    constexpr double bpm = 80.0; // no play head: the fallback tempo
    ReverseDelay engine;
    engine.prepare (sampleRate);

    juce::SmoothedValue<float> inputGain, outputGain, engage;
    inputGain.reset (sampleRate, 0.2);
    outputGain.reset (sampleRate, 0.2);
    engage.reset (sampleRate, 0.015);
    inputGain.setCurrentAndTargetValue (gainFor (blocks.front().inputGainDb));
    outputGain.setCurrentAndTargetValue (gainFor (blocks.front().outputGainDb));
    engage.setCurrentAndTargetValue (blocks.front().engaged ? 1.0f : 0.0f);

    auto output = input;
    for (int block = 0; block < static_cast<int> (blocks.size()); ++block)
    {
        const auto& settings = blocks[static_cast<size_t> (block)];
        engine.setMixTarget (settings.reverseMix);
        inputGain.setTargetValue (gainFor (settings.inputGainDb));
        outputGain.setTargetValue (gainFor (settings.outputGainDb));
        engage.setTargetValue (settings.engaged ? 1.0f : 0.0f);

        for (int i = block * blockSize; i < (block + 1) * blockSize; ++i)
        {
            const auto gain = inputGain.getNextValue();
            const auto inLeft = input.getSample (0, i) * gain;
            const auto inRight = input.getSample (1, i) * gain;
            const auto wet = engine.processFrame (inLeft, inRight, bpm);
            const auto dryShare = 1.0f - wet.wetGain;
            const auto mixedLeft = wet.wetGain * wet.left + dryShare * finiteOrZero (inLeft);
            const auto mixedRight = wet.wetGain * wet.right + dryShare * finiteOrZero (inRight);
            const auto outGain = outputGain.getNextValue();
            const auto engagement = engage.getNextValue();
            output.setSample (0, i, crossfaded (input.getSample (0, i), mixedLeft, outGain, engagement));
            output.setSample (1, i, crossfaded (input.getSample (1, i), mixedRight, outGain, engagement));
        }
    }
    return output;
}
} // namespace

TEST (AudioPathArithmetic, EveryStageRoundsWhereItIsWritten)
{
#if KELMOR_AUDIO_PATH_BUILT_FOR_FMA
    if (! __builtin_cpu_supports ("fma"))
        GTEST_SKIP() << "this processor has no fused multiply-add";
#endif
    const auto& first = schedule[0];
    auto processor = makePrepared ({ first.reverseMix, first.inputGainDb, first.outputGainDb, first.engaged },
                                   Layout::stereoToStereo, blockSize);

    const auto input = noise (2, blockSize * static_cast<int> (std::size (schedule)), 99);
    auto output = input;
    juce::MidiBuffer midi;
    std::vector<BlockSettings> applied;
    for (int block = 0; block < static_cast<int> (std::size (schedule)); ++block)
    {
        const auto& settings = schedule[block];
        applySettings (*processor, { settings.reverseMix, settings.inputGainDb, settings.outputGainDb, settings.engaged });
        applied.push_back (rawSettings (*processor));
        juce::AudioBuffer<float> view (output.getArrayOfWritePointers(), 2, block * blockSize, blockSize);
        processor->processBlock (view, midi);
    }

    const auto expected = expectedOutput (input, applied);
    int differing = 0;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < input.getNumSamples(); ++i)
            if (std::memcmp (output.getReadPointer (ch) + i, expected.getReadPointer (ch) + i, sizeof (float)) != 0)
                ++differing;

    EXPECT_EQ (differing, 0) << "of " << 2 * input.getNumSamples() << " samples";
}
