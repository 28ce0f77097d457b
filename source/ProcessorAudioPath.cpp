// The processor's audio path: preparation and the per-block routine.
#include "PluginProcessor.h"
#include "Lv2ParameterAnnouncement.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double gainRampSeconds = 0.2;
constexpr double engageRampSeconds = 0.015;
constexpr double meterFallSeconds = 0.5;
constexpr float silenceDb = -100.0f;

constexpr double fallbackBpm = 80.0;
constexpr double slowestBpm = 20.0;
constexpr double fastestBpm = 400.0;

/** The rate the ramps count their samples at. A rate that is not a number counts as 48 kHz,
    as in the engine. The smoothers turn seconds times rate into an int sample count, so the
    rate stays where that fits: up to a gigahertz, far past any host, and down to 0, which
    like any rate below it gives no ramp at all. */
double rampSampleRate (double hostSampleRate) noexcept
{
    constexpr double fallbackRate = 48000.0;
    constexpr double fastestRate = 1.0e9;
    return std::isfinite (hostSampleRate) ? std::clamp (hostSampleRate, 0.0, fastestRate) : fallbackRate;
}

float dbToGain (float db) noexcept { return juce::Decibels::decibelsToGain (db, silenceDb); }

float finiteOrZero (float sample) noexcept { return std::isfinite (sample) ? sample : 0.0f; }

/** The host's tempo when it reports a usable one, else the last one we had. */
double tempoFromHost (juce::AudioPlayHead* playHead, double lastValidBpm)
{
    if (playHead == nullptr)
        return lastValidBpm;

    if (const auto position = playHead->getPosition())
        if (const auto bpm = position->getBpm(); bpm.hasValue() && std::isfinite (*bpm) && *bpm > 0.0)
            return *bpm;

    return lastValidBpm;
}

/** Channel 0's RMS in dB: a rise shows at once, a fall glides over the ballistics' ramp. */
void updateMeter (const juce::AudioBuffer<float>& buffer,
                  juce::SmoothedValue<float>& ballistics,
                  std::atomic<float>& publishedDb) noexcept
{
    const auto numSamples = buffer.getNumSamples();
    // A block flagged clear reads an RMS of 0; 0 and NaN both land on the floor.
    const auto reading = juce::Decibels::gainToDecibels (buffer.getRMSLevel (0, 0, numSamples), silenceDb);

    ballistics.skip (numSamples);

    if (reading < ballistics.getCurrentValue())
        ballistics.setTargetValue (reading);
    else
        ballistics.setCurrentAndTargetValue (reading);

    publishedDb.store (ballistics.getCurrentValue());
}

/** The engage crossfade of one sample. The pure ends leave out the other side altogether,
    so that a non-finite input sample is dropped when engaged and passes as it came when not. */
inline float engageSample (float dry, float processed, float outputGain, float engage) noexcept
{
    if (engage == 1.0f)
        return outputGain * processed;
    if (engage == 0.0f)
        return dry;
    return (1.0f - engage) * dry + engage * (outputGain * processed);
}

/** Everything the audio path keeps between blocks that a chunk advances. */
struct ChunkState
{
    ReverseDelay& engine;
    juce::SmoothedValue<float>& inputGain;
    juce::SmoothedValue<float>& outputGain;
    juce::SmoothedValue<float>& engage;
    double bpm;
};

/** Input gain, engine with wet/dry mix, output gain and engage for `length` frames of
    two channels. dryLeft/dryRight hold the same frames as they came in. */
void processStereoChunk (ChunkState& s, float* left, float* right,
                         const float* dryLeft, const float* dryRight, int length) noexcept
{
    for (int i = 0; i < length; ++i)
    {
        const auto gain = s.inputGain.getNextValue();
        const auto inLeft = left[i] * gain;
        const auto inRight = right[i] * gain;

        const auto wet = s.engine.processFrame (inLeft, inRight, s.bpm);
        const auto dryShare = 1.0f - wet.wetGain;
        const auto mixedLeft = wet.wetGain * wet.left + dryShare * finiteOrZero (inLeft);
        const auto mixedRight = wet.wetGain * wet.right + dryShare * finiteOrZero (inRight);

        const auto outputGain = s.outputGain.getNextValue();
        const auto engage = s.engage.getNextValue();
        left[i] = engageSample (dryLeft[i], mixedLeft, outputGain, engage);
        right[i] = engageSample (dryRight[i], mixedRight, outputGain, engage);
    }
}

/** As processStereoChunk for one channel: the engine hears it on both sides and the
    wet share is the mean of its two outputs. */
void processMonoChunk (ChunkState& s, float* samples, const float* dry, int length) noexcept
{
    for (int i = 0; i < length; ++i)
    {
        const auto in = samples[i] * s.inputGain.getNextValue();

        const auto wet = s.engine.processFrame (in, in, s.bpm);
        const auto mixed = wet.wetGain * ((wet.left + wet.right) * 0.5f) + (1.0f - wet.wetGain) * finiteOrZero (in);

        const auto outputGain = s.outputGain.getNextValue();
        const auto engage = s.engage.getNextValue();
        samples[i] = engageSample (dry[i], mixed, outputGain, engage);
    }
}
} // namespace

void EqAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    hostBpm = fallbackBpm;

    const auto inputGainDb = inputGainParam->load();
    const auto outputGainDb = outputGainParam->load();
    const auto isEngaged = engagedParam->load() > 0.5f;

    reverseDelay.prepare (sampleRate);
    dryBuffer.setSize (2, std::max (1, maximumExpectedSamplesPerBlock));

    const auto rampRate = rampSampleRate (sampleRate);

    inputGainSmoothed.reset (rampRate, gainRampSeconds);
    inputGainSmoothed.setCurrentAndTargetValue (dbToGain (inputGainDb));
    outputGainSmoothed.reset (rampRate, gainRampSeconds);
    outputGainSmoothed.setCurrentAndTargetValue (dbToGain (outputGainDb));
    engagedSmoothed.reset (rampRate, engageRampSeconds);
    engagedSmoothed.setCurrentAndTargetValue (isEngaged ? 1.0f : 0.0f);

    setLatencySamples (0);

    for (auto* ballistics : { &inputMeterBallistics, &outputMeterBallistics })
    {
        ballistics->reset (rampRate, meterFallSeconds);
        ballistics->setCurrentAndTargetValue (silenceDb);
    }

    inputLevelDb.store (silenceDb);
    outputLevelDb.store (silenceDb);

    // JUCE's LV2 wrapper prepares the plug-in once, right after it starts listening to it.
    // The announcement reads the tree, which the editor's resize button may be writing.
    const juce::ScopedLock lock (stateTreeLock);
    announceParameterValuesToLv2Host (*this, valueTreeState);
}

void EqAudioProcessor::processAudio (juce::AudioBuffer<float>& buffer, bool bypassed)
{
    juce::ScopedNoDenormals noDenormals;

    const auto numSamples = buffer.getNumSamples();
    const auto numChannels = buffer.getNumChannels();
    const auto chunkCapacity = dryBuffer.getNumSamples();

    // Nothing to do, or no prepareToPlay yet: leave the block and every state alone.
    if (numSamples == 0 || numChannels == 0 || chunkCapacity == 0)
        return;

    hostBpm = tempoFromHost (getPlayHead(), hostBpm);

    updateMeter (buffer, inputMeterBallistics, inputLevelDb);

    const auto reverseMix = reverseMixParam->load();
    const auto inputGainDb = inputGainParam->load();
    const auto outputGainDb = outputGainParam->load();
    const auto engageTarget = (! bypassed && engagedParam->load() > 0.5f) ? 1.0f : 0.0f;

    {
        juce::ScopedNoDenormals innerNoDenormals;

        // A mono input bus feeding a stereo output: let both sides carry the input.
        if (getTotalNumInputChannels() == 1 && numChannels >= 2 && ! buffer.hasBeenCleared())
            buffer.copyFrom (1, 0, buffer, 0, 0, numSamples);

        reverseDelay.setMixTarget (reverseMix);
        inputGainSmoothed.setTargetValue (dbToGain (inputGainDb));
        outputGainSmoothed.setTargetValue (dbToGain (outputGainDb));
        engagedSmoothed.setTargetValue (engageTarget);

        const auto usableBpm = (std::isfinite (hostBpm) && hostBpm > 0.0) ? hostBpm : fallbackBpm;
        ChunkState state { reverseDelay, inputGainSmoothed, outputGainSmoothed, engagedSmoothed,
                           std::clamp (usableBpm, slowestBpm, fastestBpm) };

        // Blocks longer than prepared go through in dry-buffer-sized chunks, so nothing grows here.
        // Channels from index 2 on pass through untouched.
        const auto isStereo = numChannels >= 2;
        for (int start = 0; start < numSamples;)
        {
            const auto length = std::min (numSamples - start, chunkCapacity);

            dryBuffer.copyFrom (0, 0, buffer, 0, start, length);
            if (isStereo)
            {
                dryBuffer.copyFrom (1, 0, buffer, 1, start, length);
                processStereoChunk (state,
                                    buffer.getWritePointer (0, start),
                                    buffer.getWritePointer (1, start),
                                    dryBuffer.getReadPointer (0),
                                    dryBuffer.getReadPointer (1),
                                    length);
            }
            else
            {
                processMonoChunk (state, buffer.getWritePointer (0, start), dryBuffer.getReadPointer (0), length);
            }

            start += length;
        }
    }

    updateMeter (buffer, outputMeterBallistics, outputLevelDb);
}
