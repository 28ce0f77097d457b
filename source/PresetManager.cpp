/*
 * Places the preset folder under the shared documents directory and keeps a Value tied to the
 * tree's "presetName". The constructor creates the folder if needed, listens to the tree and binds
 * the name. When replaceState swaps in a new tree, valueTreeRedirected binds again, so the name
 * follows restores.
 */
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
    : PresetManager (state, defaultDirectory)
{
}

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& state, const juce::File& presetFolder)
    : valueTreeState (state)
{
    // The folder is a courtesy to users; the plug-in works the same when it cannot be made.
    if (! presetFolder.exists())
        (void) presetFolder.createDirectory();

    valueTreeState.state.addListener (this);
    // Passing false makes the Value report changes asynchronously.
    currentPreset.referTo (valueTreeState.state.getPropertyAsValue (presetNameProperty, nullptr, false));
}

PresetManager::~PresetManager() = default;

void PresetManager::valueTreeRedirected (juce::ValueTree& treeWhichHasBeenChanged)
{
    // The old binding still points into the replaced tree, so it must be made again here.
    currentPreset.referTo (treeWhichHasBeenChanged.getPropertyAsValue (presetNameProperty, nullptr, false));
}
} // namespace Service
