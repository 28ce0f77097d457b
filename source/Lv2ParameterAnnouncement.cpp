#include "Lv2ParameterAnnouncement.h"

void announceParameterValuesToLv2Host (juce::AudioProcessor& processor,
                                       juce::AudioProcessorValueTreeState& parameterState)
{
    if (processor.wrapperType != juce::AudioProcessor::wrapperType_LV2)
        return;

    // Every listener hears the value it already holds: the wrapper queues it for the host,
    // the editor's attachments and the parameter state find nothing to change.
    for (auto* parameter : processor.getParameters())
        parameter->sendValueChangedMessageToListeners (parameter->getValue());

    // Hearing of a parameter for the first time, the parameter state marks its tree entry as
    // due to be written. Written now, while it matches, it cannot fill in an entry that a later
    // restore leaves without a value: the state chunk stays byte for byte what it would be.
    parameterState.copyState();
}
