#include "PresetManager.h"

namespace Service
{
const juce::File PresetManager::defaultDirectory {
    juce::File::getSpecialLocation (juce::File::commonDocumentsDirectory)
        .getChildFile ("Pellark DSP")
        .getChildFile (juce::String ("Kelmor Drune") + " Presets")
};
const juce::String PresetManager::extension { "preset" };
const juce::String PresetManager::presetNameProperty { "presetName" };

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& state)
    : valueTreeState (state)
{
    // The folder is a courtesy to users; the plug-in works the same when it cannot be made.
    if (! defaultDirectory.exists())
        (void) defaultDirectory.createDirectory();

    valueTreeState.state.addListener (this);
    currentPreset.referTo (valueTreeState.state.getPropertyAsValue (presetNameProperty, nullptr, false));
}

PresetManager::~PresetManager() = default;

void PresetManager::valueTreeRedirected (juce::ValueTree& treeWhichHasBeenChanged)
{
    currentPreset.referTo (treeWhichHasBeenChanged.getPropertyAsValue (presetNameProperty, nullptr, false));
}
} // namespace Service
