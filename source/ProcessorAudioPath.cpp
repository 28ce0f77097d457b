// The processor's audio path: preparation and the per-block routine.
#include "PluginProcessor.h"

// Placeholders until the audio path lands: audio passes through unchanged.
void EqAudioProcessor::prepareToPlay (double, int) {}
void EqAudioProcessor::processAudio (juce::AudioBuffer<float>&, bool) {}
