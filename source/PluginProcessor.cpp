/*
 * Builds the processor around one parameter state: its layout of three float parameters and one
 * switch, a tree seeded with a preset name and a version, a preset manager bound to that tree, and
 * raw atomic pointers that the audio path reads each block. Normal and bypassed processing both go
 * to processAudio and differ only in its flag. The constructor releases the lifetime lock as its
 * last step and the destructor takes it back first. Bus layouts are limited to mono and stereo.
 */
#include "PluginProcessor.h"

#include "PluginEditor.h"

namespace
{
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    // Version hint 0: these IDs predate any versioning, and hosts key automation on them.
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // Linear range from 0 to 1 in steps of 0.001, starting at 0.
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { ParamIDs::reverseMix, 0 },
                                                             "Reverse",
                                                             juce::NormalisableRange<float> (0.0f, 1.0f, 0.001f, 1.0f),
                                                             0.0f));
    // Gain in dB, ±12 in 0.1 dB steps; processAudio turns it into a factor with a -100 dB floor.
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { ParamIDs::inputGain, 0 },
                                                             "Input Level",
                                                             juce::NormalisableRange<float> (-12.0f, 12.0f, 0.1f, 1.0f),
                                                             0.0f));
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { ParamIDs::outputGain, 0 },
                                                             "Output Level",
                                                             juce::NormalisableRange<float> (-20.0f, 20.0f, 0.1f, 1.0f),
                                                             0.0f));
    // Stored as a float; the audio path counts it as on above 0.5.
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { ParamIDs::engaged, 0 },
                                                            "Engage",
                                                            true));
    return layout;
}

// Any other set fails, so a disabled bus is refused too.
bool isMonoOrStereo (const juce::AudioChannelSet& set)
{
    return set == juce::AudioChannelSet::mono() || set == juce::AudioChannelSet::stereo();
}
} // namespace

// Both buses start stereo and enabled. There is no undo manager. The tree type "ReverseDrune" is
// the tag that setStateInformation requires of a restored chunk.
EqAudioProcessor::EqAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      valueTreeState (*this, nullptr, "ReverseDrune", createParameterLayout())
{
    auto& state = valueTreeState.state;
    // Set before the preset manager is built, so that its binding finds the name already in the
    // tree.
    state.setProperty (juce::Identifier (Service::PresetManager::presetNameProperty), "Default", nullptr);
    state.setProperty ("version", "1.0.0", nullptr);

    presetManager = std::make_unique<Service::PresetManager> (valueTreeState);

    // The audio thread loads these without locking; they stay valid while valueTreeState lives.
    reverseMixParam = valueTreeState.getRawParameterValue (ParamIDs::reverseMix);
    inputGainParam = valueTreeState.getRawParameterValue (ParamIDs::inputGain);
    outputGainParam = valueTreeState.getRawParameterValue (ParamIDs::outputGain);
    engagedParam = valueTreeState.getRawParameterValue (ParamIDs::engaged);

    // Must stay last: only here is every member in place.
    lifetimeLock.release();
}

// Members go in reverse order: the preset manager leaves before the parameter state it listens
// to, and the lifetime lock, held again from here, goes last.
EqAudioProcessor::~EqAudioProcessor()
{
    lifetimeLock.acquire();
}

const juce::String EqAudioProcessor::getName() const { return "Kelmor Drune"; }

void EqAudioProcessor::releaseResources() {}

void EqAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processAudio (buffer, false);
}

// The engage target goes to 0, so bypass fades out over the engage ramp instead of cutting.
void EqAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    processAudio (buffer, true);
}

double EqAudioProcessor::getTailLengthSeconds() const { return 600.0; }
bool EqAudioProcessor::acceptsMidi() const { return false; }
bool EqAudioProcessor::producesMidi() const { return false; }
bool EqAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* EqAudioProcessor::createEditor()
{
    // Only when the standalone build has exactly one top-level window, and before the editor
    // exists.
    if (wrapperType == wrapperType_Standalone && juce::TopLevelWindow::getNumTopLevelWindows() == 1)
        juce::TopLevelWindow::getTopLevelWindow (0)->setUsingNativeTitleBar (true);

    return new EqAudioProcessorEditor (*this, valueTreeState);
}

bool EqAudioProcessor::hasEditor() const { return true; }

// A single empty program; presets go through the preset manager instead.
int EqAudioProcessor::getNumPrograms() { return 1; }
int EqAudioProcessor::getCurrentProgram() { return 0; }
void EqAudioProcessor::setCurrentProgram (int) {}
const juce::String EqAudioProcessor::getProgramName (int) { return {}; }
void EqAudioProcessor::changeProgramName (int, const juce::String&) {}

bool EqAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    if (! isMonoOrStereo (output))
        return false;

    const auto input = layouts.getMainInputChannelSet();
    if (! isMonoOrStereo (input))
        return false;

    // Allows mono to mono, mono to stereo (processAudio copies channel 0 into 1) and stereo to
    // stereo; stereo to mono is refused.
    return ! (input == juce::AudioChannelSet::stereo() && output == juce::AudioChannelSet::mono());
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new EqAudioProcessor();
}
