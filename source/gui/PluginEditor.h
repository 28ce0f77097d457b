#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "CentralComponents.h"
#include "LevelMeter.h"

class EqAudioProcessor;

/** The pedal window: the painted artwork, the control panel over it, the two level meters
    with their clip lamps, and a button that steps the window between its three sizes. The
    host cannot resize it. */
class EqAudioProcessorEditor : public juce::AudioProcessorEditor,
                               public juce::Timer,
                               public juce::Button::Listener
{
public:
    EqAudioProcessorEditor (EqAudioProcessor& audioProcessor, juce::AudioProcessorValueTreeState& valueTreeState);
    ~EqAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void timerCallback() override;

    /** The scale that follows a given one in the resize cycle 1.0 -> 0.75 -> 0.5 -> 1.0. */
    static double nextScale (double scale);

    /** Steps between the three window sizes; shows its hover artwork while the pointer is over it. */
    class ResizeButton : public juce::Button
    {
    public:
        ResizeButton();
        ~ResizeButton() override;

        void mouseEnter (const juce::MouseEvent& e) override;
        void mouseExit (const juce::MouseEvent& e) override;
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        juce::Image normalImage;
        juce::Image hoverImage;
        bool isHovered = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResizeButton)
    };

    /** The unscaled window size. */
    struct DesignSize
    {
        int width = 980;
        int height = 980;
    };

    // The processor's state restore writes editorScale and centralComponents.editorScale,
    // then sizes the window from designSize and lays it out again.
    CentralComponents centralComponents;
    double editorScale = 0.75;

private:
    juce::AudioProcessorValueTreeState& valueTreeState;
    EqAudioProcessor& audioProcessor;

public:
    Gui::HorizontalMeter inputLevelMeter;
    Gui::HorizontalMeter outputLevelMeter;
    Gui::clipIndicator inputClipLamp;
    Gui::clipIndicator outputClipLamp;
    ResizeButton resizeButton;
    DesignSize designSize;

private:
    void setSizeForScale();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqAudioProcessorEditor)
};
