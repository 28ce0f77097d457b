// The processor's state chunk: save and restore.
#include "PluginProcessor.h"

// Placeholders until the state chunk lands.
void EqAudioProcessor::getStateInformation (juce::MemoryBlock&) {}
void EqAudioProcessor::setStateInformation (const void*, int) {}
