#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "CustomRotarySlider.h"
#include "DialTextLookAndFeel.h"
#include "EngageButton.h"

#include <memory>

class EqAudioProcessor;

/** The pedal's control surface, laid transparently over the whole editor: the mix dial with
    its title and value text, the two gain dials with their dB labels, and the footswitch,
    each bound to its parameter. Turning the mix dial up while the effect is off switches it
    on; resetting the mix dial switches it off. */
class CentralComponents : public juce::Component
{
public:
    CentralComponents (const void* bigDialImage, int bigDialSize,
                       EqAudioProcessor& audioProcessor,
                       juce::AudioProcessorValueTreeState& valueTreeState,
                       const void* smallDialImage, int smallDialSize);
    ~CentralComponents() override;

    /** Forwards a press just outside a gain dial to that dial, so the small dials are easy to hit. */
    void mouseDown (const juce::MouseEvent& e) override;
    /** Ends the drag gesture that a forwarded press opened on a gain dial. */
    void mouseUp (const juce::MouseEvent& e) override;
    void resized() override;

    /** How far around a gain dial a press still reaches it, in pixels. */
    static constexpr int gainDialHitMargin = 10;

    // Declared before the dials that write them, so that they outlive the dials.
    juce::Label titleLabel;
    juce::Label valueLabel;
    juce::Label inputValueLabel;
    juce::Label outputValueLabel;

    /** The window scale (1.0, 0.75 or 0.5); whoever changes it writes it before resizing. */
    double editorScale = 1.0;

private:
    CustomRotarySlider* gainDialNear (juce::Point<int> position);
    void switchEngagedOnWhenTurnedUp (double previous, double current);
    void switchEngagedOffOnReset();

    juce::AudioProcessorValueTreeState& valueTreeState;
    EqAudioProcessor& audioProcessor;

public:
    DialTextLookAndFeel dialTextLookAndFeel;
    EngageButton engageButton;
    CustomRotarySlider mixDial;
    CustomRotarySlider inputGainDial;
    CustomRotarySlider outputGainDial;

private:
    // Created after the controls and released before them.
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> mixAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> inputGainAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> outputGainAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> engageAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CentralComponents)
};
