/*
 * A clickable toggle footswitch whose paint stretches one of two images over its bounds, chosen by
 * toggle state.
 */
#include "EngageButton.h"

#include "BinaryData.h"

EngageButton::EngageButton()
    : juce::Button ("engage")
{
    // The "bypass off" artwork shows the effect switched in.
    engagedImage = juce::ImageFileFormat::loadFrom (BinaryData::buttonbypassoff_png, BinaryData::buttonbypassoff_pngSize);
    bypassedImage = juce::ImageFileFormat::loadFrom (BinaryData::buttonbypasson_png, BinaryData::buttonbypasson_pngSize);
    setClickingTogglesState (true);
}

EngageButton::~EngageButton() = default;

void EngageButton::paintButton (juce::Graphics& g, bool, bool)
{
    // A toggle state of true means the effect is engaged.
    const auto& image = getToggleState() ? engagedImage : bypassedImage;

    // An image that failed to load paints nothing.
    if (image.isValid())
        g.drawImage (image, getLocalBounds().toFloat());
}
