#pragma once

#include <gtest/gtest.h>

#include "PluginProcessor.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

/** Shared set-up for the audio-path tests: parameter settings, test signals,
    block-by-block processing and a play head that reports what a test asks for. */
namespace AudioPathTesting
{
constexpr double sampleRate = 48000.0;
constexpr int preparedBlockSize = 512;
constexpr int engageRampSamples = 720;    // 15 ms at 48 kHz
constexpr int gainRampSamples = 9600;     // 0.2 s
constexpr int meterFallSamples = 24000;   // 0.5 s
constexpr float fullScaleSineDb = -3.0103f;

struct Settings
{
    float reverseMix = 0.0f;
    float inputGainDb = 0.0f;
    float outputGainDb = 0.0f;
    bool engaged = true;
};

inline void setParameter (EqAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.valueTreeState.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

inline void applySettings (EqAudioProcessor& processor, const Settings& settings)
{
    setParameter (processor, ParamIDs::reverseMix, settings.reverseMix);
    setParameter (processor, ParamIDs::inputGain, settings.inputGainDb);
    setParameter (processor, ParamIDs::outputGain, settings.outputGainDb);
    setParameter (processor, ParamIDs::engaged, settings.engaged ? 1.0f : 0.0f);
}

enum class Layout
{
    monoToMono,
    monoToStereo,
    stereoToStereo
};

inline int bufferChannels (Layout layout) { return layout == Layout::monoToMono ? 1 : 2; }

inline void setLayout (EqAudioProcessor& processor, Layout layout)
{
    using Set = juce::AudioChannelSet;
    EqAudioProcessor::BusesLayout buses;
    buses.inputBuses.add (layout == Layout::stereoToStereo ? Set::stereo() : Set::mono());
    buses.outputBuses.add (layout == Layout::monoToMono ? Set::mono() : Set::stereo());
    ASSERT_TRUE (processor.setBusesLayout (buses));
}

/** A processor with the given settings (steady: applied before preparing) and layout. */
inline std::unique_ptr<EqAudioProcessor> makePrepared (const Settings& settings = {},
                                                      Layout layout = Layout::stereoToStereo,
                                                      int blockSize = preparedBlockSize)
{
    auto processor = std::make_unique<EqAudioProcessor>();
    setLayout (*processor, layout);
    applySettings (*processor, settings);
    processor->prepareToPlay (sampleRate, blockSize);
    return processor;
}

/** Deterministic noise in [-0.5, 0.5], different on every channel. */
inline juce::AudioBuffer<float> noise (int channels, int samples, juce::int64 seed = 1234)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (ch, i, random.nextFloat() - 0.5f);
    return buffer;
}

/** A full-scale sine of 375 Hz: exactly four periods in 512 samples at 48 kHz. */
inline juce::AudioBuffer<float> sine (int channels, int samples)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
            buffer.setSample (ch, i, static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * i / 128.0)));
    return buffer;
}

inline juce::AudioBuffer<float> constant (int channels, int samples, float value)
{
    juce::AudioBuffer<float> buffer (channels, samples);
    for (int ch = 0; ch < channels; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), value, samples);
    return buffer;
}

/** Runs `audio` through the processor in place, in blocks of `blockSize` (the last may be shorter). */
inline void processInBlocks (EqAudioProcessor& processor, juce::AudioBuffer<float>& audio,
                             int blockSize, bool bypassed = false)
{
    juce::MidiBuffer midi;
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        const auto length = std::min (blockSize, audio.getNumSamples() - start);
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), start, length);
        if (bypassed)
            processor.processBlockBypassed (block, midi);
        else
            processor.processBlock (block, midi);
    }
}

/** Processes a copy of `input` and returns it. */
inline juce::AudioBuffer<float> processed (EqAudioProcessor& processor, const juce::AudioBuffer<float>& input,
                                           int blockSize = preparedBlockSize, bool bypassed = false)
{
    juce::AudioBuffer<float> audio (input);
    processInBlocks (processor, audio, blockSize, bypassed);
    return audio;
}

/** Whether two channels hold the same bits (NaN equal to NaN), reporting the first difference. */
inline ::testing::AssertionResult sameSamples (const float* actual, const float* expected, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const bool bothNaN = std::isnan (actual[i]) && std::isnan (expected[i]);
        if (! bothNaN && std::memcmp (&actual[i], &expected[i], sizeof (float)) != 0)
            return ::testing::AssertionFailure() << "first difference at sample " << i << ": "
                                                 << actual[i] << " vs " << expected[i];
    }
    return ::testing::AssertionSuccess();
}

inline float maxAbsDifference (const float* a, const float* b, int count)
{
    float largest = 0.0f;
    for (int i = 0; i < count; ++i)
        largest = std::max (largest, std::abs (a[i] - b[i]));
    return largest;
}

/** Reports a tempo, no tempo, or no position at all. */
class FakePlayHead : public juce::AudioPlayHead
{
public:
    bool hasPosition = true;
    std::optional<double> bpm;

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! hasPosition)
            return {};
        PositionInfo info;
        if (bpm.has_value())
            info.setBpm (*bpm);
        return info;
    }
};

/** A stereo processor prepared at 48 kHz for 512-sample blocks with default parameters. */
class PreparedProcessor : public ::testing::Test
{
protected:
    void SetUp() override { processor.prepareToPlay (sampleRate, preparedBlockSize); }

    EqAudioProcessor processor;
    juce::MidiBuffer midi;
};
} // namespace AudioPathTesting
