#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>

/** Audio-side helpers for driving a hosted plug-in the way a host's audio callback does. */
namespace HostAudio
{
/** Uniform noise of the given peak, from a caller-owned generator so runs are repeatable. */
void fillNoise (juce::AudioBuffer<float>& buffer, juce::Random& random, float peak = 0.5f);

struct SampleFaults
{
    int64_t nonFinite = 0;
    int64_t subnormal = 0;
};

/** Counts samples no host wants to receive: NaN, infinity and subnormals. */
SampleFaults findFaults (const juce::AudioBuffer<float>& buffer, int numSamples);

/** Peak magnitude over every channel of the first numSamples. */
float peak (const juce::AudioBuffer<float>& buffer, int numSamples);

/** The channel count the processor's callback needs for its current layout. */
int callbackChannels (const juce::AudioProcessor& processor);

/** Processes the first numSamples of the buffer in place with an empty MIDI buffer. */
void process (juce::AudioProcessor& processor, juce::AudioBuffer<float>& buffer, int numSamples, bool bypassed = false);

/** Renders input through the processor in blocks of at most blockSize frames; returns the output. */
juce::AudioBuffer<float> render (juce::AudioProcessor& processor, const juce::AudioBuffer<float>& input, int blockSize);

/** The host-visible parameter with this display name, or null. */
juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& processor, const juce::String& name);

/** The parameters a host lists for the plug-in itself: everything but the wrapper's bypass. */
juce::Array<juce::AudioProcessorParameter*> pluginParameters (juce::AudioProcessor& processor);

/** Sets a normalised value the way a host's automation does: on the parameter, telling listeners. */
void automate (juce::AudioProcessorParameter& parameter, float normalisedValue);

/** Sets "Reverse" (0..1), leaving the other parameters as they are. */
void setReverse (juce::AudioProcessor& processor, float amount);
} // namespace HostAudio
