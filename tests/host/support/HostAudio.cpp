/*
 * Helpers that drive a processor the way a host's audio callback does: noise input, checks on
 * output samples, block-by-block rendering and parameter automation. fillNoise draws from a
 * generator the caller owns, so the same seed gives the same input. process and render hand the
 * processor a buffer view whose length is the frame count, so a short final block is reported at
 * its real length. The parameter helpers find parameters by display name and set them inside a
 * change gesture, telling listeners.
 */
#include "HostAudio.h"

#include <cmath>

namespace HostAudio
{
void fillNoise (juce::AudioBuffer<float>& buffer, juce::Random& random, float peakValue)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            samples[i] = peakValue * (2.0f * random.nextFloat() - 1.0f);
    }
}

SampleFaults findFaults (const juce::AudioBuffer<float>& buffer, int numSamples)
{
    SampleFaults faults;
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        const auto* samples = buffer.getReadPointer (channel);
        // Only the first numSamples frames of each channel are inspected; anything past them is
        // ignored.
        for (int i = 0; i < numSamples; ++i)
        {
            const auto kind = std::fpclassify (samples[i]);
            // NaN and both infinities share one count; zeros and normal values count as neither.
            if (kind == FP_NAN || kind == FP_INFINITE)
                ++faults.nonFinite;
            else if (kind == FP_SUBNORMAL)
                ++faults.subnormal;
        }
    }
    return faults;
}

float peak (const juce::AudioBuffer<float>& buffer, int numSamples)
{
    float result = 0.0f;
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        result = std::max (result, buffer.getMagnitude (channel, 0, numSamples));
    return result;
}

int callbackChannels (const juce::AudioProcessor& processor)
{
    // One buffer carries both input and output in place, so it needs the larger count: mono in,
    // stereo out gives 2.
    return std::max (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
}

void process (juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer, int numSamples, bool bypassed)
{
    // The view reuses the caller's channel pointers, so processing writes straight into buffer,
    // and the processor sees numSamples frames rather than the buffer's full length.
    juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), numSamples);
    juce::MidiBuffer midi;
    if (bypassed)
        processor.processBlockBypassed (view, midi);
    else
        processor.processBlock (view, midi);
}

juce::AudioBuffer<float> render (juce::AudioProcessor& processor, const juce::AudioBuffer<float>& input, int blockSize)
{
    const auto channels = callbackChannels (processor);
    juce::AudioBuffer<float> output (channels, input.getNumSamples());
    juce::AudioBuffer<float> block (channels, blockSize);
    juce::MidiBuffer midi;

    // An input of 1000 samples with blockSize 512 is processed as 512 frames, then 488.
    for (int start = 0; start < input.getNumSamples(); start += blockSize)
    {
        const auto frames = std::min (blockSize, input.getNumSamples() - start);
        // Clearing first leaves zeros on channels the input lacks (mono input into a stereo
        // callback) and drops the previous block's output.
        block.clear();
        for (int channel = 0; channel < std::min (channels, input.getNumChannels()); ++channel)
            block.copyFrom (channel, 0, input, channel, start, frames);

        juce::AudioBuffer<float> view (block.getArrayOfWritePointers(), channels, frames);
        processor.processBlock (view, midi);
        // Any MIDI the processor wrote is discarded so it is not fed back in with the next block.
        midi.clear();

        for (int channel = 0; channel < channels; ++channel)
            output.copyFrom (channel, start, block, channel, 0, frames);
    }
    return output;
}

juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& processor, const juce::String& name)
{
    for (auto* parameter : processor.getParameters())
        if (parameter->getName (1024) == name)
            return parameter;
    return nullptr;
}

juce::Array<juce::AudioProcessorParameter*> pluginParameters (juce::AudioProcessor& processor)
{
    juce::Array<juce::AudioProcessorParameter*> result;
    for (auto* parameter : processor.getParameters())
        if (parameter != processor.getBypassParameter())
            result.add (parameter);
    return result;
}

void automate (juce::AudioProcessorParameter& parameter, float normalisedValue)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalisedValue);
    parameter.endChangeGesture();
}

void setReverse (juce::AudioProcessor& processor, float amount)
{
    // When no parameter is named "Reverse", nothing changes.
    if (auto* reverse = findParameter (processor, "Reverse"))
        automate (*reverse, amount);
}
} // namespace HostAudio
