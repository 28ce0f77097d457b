#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "CentralComponents.h"
#include "LevelMeter.h"
#include "PanelPicture.h"

#include <vector>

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

    /** Draws the window colour, the panel artwork and the control panel from their picture. */
    void paint (juce::Graphics& g) override;
    /** Paints the window colour and the panel artwork afresh: the picture's background. */
    void paintBackground (juce::Graphics& g);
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
    /** The window colour, the artwork and the control panel over them, as a picture. */
    PanelPicture panelPicture { centralComponents };

private:
    // The background picture is painted again only when the size changes, perhaps hours later:
    // holding the decoded artwork keeps the image cache from dropping it, so that a resize
    // never waits for the PNGs to be decoded again.
    std::vector<juce::Image> artworkKeptDecoded;

    void setSizeForScale();

    void lookAndFeelChanged() override;
    void parentHierarchyChanged() override;
    /** The editor covers its bounds whenever its window colour is opaque; saying so spares the
        window painting its own background beneath it. */
    void followWindowColour();
    /** The colour the background starts from: the look and feel's window colour. */
    juce::Colour windowColour() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqAudioProcessorEditor)
};
