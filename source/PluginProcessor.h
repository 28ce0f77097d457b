#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "MessageThreadHandoff.h"
#include "MessageThreadLifetimeLock.h"
#include "PresetManager.h"
#include "ReverseDelay.h"

#include <atomic>
#include <memory>

/** Parameter IDs as hosts store them: never change these strings. */
namespace ParamIDs
{
inline constexpr auto reverseMix = "reverse mix";
inline constexpr auto inputGain = "input gain";
inline constexpr auto outputGain = "output gain";
inline constexpr auto engaged = "engaged";
} // namespace ParamIDs

/** The plug-in's audio processor: buses, parameters, the reverse-delay engine,
    the per-block audio path with gains, engage crossfade and level metering,
    state save and restore, and the pedal editor. */
class EqAudioProcessor : public juce::AudioProcessor
{
    /** First member: parks the message thread while a host builds or frees the processor
        from another thread, until every other member is in place or gone. Nothing the
        constructor or the destructor does may therefore wait for the message thread. */
    MessageThreadLifetimeLock lifetimeLock;

public:
    EqAudioProcessor();
    ~EqAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** Held by whatever hands the state tree over or writes to it from outside the parameter
        state: a host's save and restore, which may come on any thread, and the editor's write
        of "size" on the message thread. The tree's handle and listener lists are not safe for
        two of those at once; the parameter state's own lock covers only its timer. */
    const juce::CriticalSection& getStateTreeLock() const noexcept { return stateTreeLock; }

    /** The audio routine shared by processBlock (bypassed = false) and processBlockBypassed. */
    void processAudio (juce::AudioBuffer<float>& buffer, bool bypassed);

    juce::AudioProcessorValueTreeState valueTreeState;
    /** Window scale of the editor (1.0, 0.75 or 0.5); message thread only. */
    double editorScale = 0.75;
    std::unique_ptr<Service::PresetManager> presetManager;

    std::atomic<float>* reverseMixParam = nullptr;
    std::atomic<float>* inputGainParam = nullptr;
    std::atomic<float>* outputGainParam = nullptr;
    std::atomic<float>* engagedParam = nullptr;

    ReverseDelay reverseDelay;
    juce::AudioBuffer<float> dryBuffer;
    juce::SmoothedValue<float> inputGainSmoothed { 1.0f };
    juce::SmoothedValue<float> outputGainSmoothed { 1.0f };
    juce::SmoothedValue<float> engagedSmoothed { 1.0f };
    double hostBpm = 80.0;
    juce::SmoothedValue<float> inputMeterBallistics;
    juce::SmoothedValue<float> outputMeterBallistics;

    /** Published levels in dB (floor -100): written by the audio thread, read by the editor's timer. */
    std::atomic<float> inputLevelDb { -100.0f };
    std::atomic<float> outputLevelDb { -100.0f };

private:
    /** Brings an open editor to the current editorScale after a restore; message thread only. */
    void updateOpenEditorAfterRestore();

    juce::CriticalSection stateTreeLock;

    /** Carries a restore's editor update to the message thread when the host restores from
        another thread. Declared last so that it is destroyed first: no queued update can
        reach a processor that is being torn down. */
    MessageThreadHandoff restoreHandoff;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqAudioProcessor)
};
