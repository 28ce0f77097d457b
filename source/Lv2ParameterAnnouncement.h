#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Tells JUCE's LV2 wrapper every parameter's current value, which it sends to the host with
    the next block (a patch:Set per parameter on its notify port).

    The wrapper reports a value only when the plug-in itself changes it, so a host that draws
    its own controls for the plug-in from what the plug-in sends (jalv's generic window) would
    show its own guess at start and keep it for every value a restore left as it was. Called
    once the wrapper listens (when it prepares the plug-in) and after a restore.

    Under any other wrapper this does nothing: a VST3 host hears no change it did not make and
    sees no session marked as modified. Not for the audio thread: the parameters' listener
    locks are taken. */
void announceParameterValuesToLv2Host (juce::AudioProcessor& processor,
                                       juce::AudioProcessorValueTreeState& parameterState);
