#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The pedal's footswitch: a toggle button drawn from two pieces of artwork, one for the
    effect switched in and one for it bypassed. Hover and press do not change the look. */
class EngageButton : public juce::Button
{
public:
    EngageButton();
    ~EngageButton() override;

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::Image engagedImage;
    juce::Image bypassedImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EngageButton)
};
