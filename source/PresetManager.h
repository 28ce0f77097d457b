#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace Service
{
/** Makes sure the preset folder exists and follows the state's preset name,
    also across state restores, which replace the whole tree. */
class PresetManager : private juce::ValueTree::Listener
{
public:
    static const juce::File defaultDirectory;
    static const juce::String extension;
    static const juce::String presetNameProperty;

    explicit PresetManager (juce::AudioProcessorValueTreeState& state);
    /** The same, with the preset folder somewhere else: lets tests use a folder of their own. */
    PresetManager (juce::AudioProcessorValueTreeState& state, const juce::File& presetFolder);
    // Does not remove itself from the tree's listeners: the processor destroys this
    // object before its parameter state, and nothing notifies in between.
    ~PresetManager() override;

    /** The current preset name, bound to the tree's "presetName". */
    const juce::Value& getCurrentPreset() const noexcept { return currentPreset; }

private:
    void valueTreeRedirected (juce::ValueTree& treeWhichHasBeenChanged) override;

    juce::AudioProcessorValueTreeState& valueTreeState;
    juce::Value currentPreset;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};
} // namespace Service
