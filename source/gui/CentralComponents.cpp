#include "CentralComponents.h"

#include "PedalLayout.h"
#include "PluginProcessor.h"

namespace
{
// Mix dial texts, in the design space: font height, horizontal squeeze and baseline y.
struct DialTextStyle
{
    float fontSize;
    float horizontalScale;
    float baselineY;
};
constexpr DialTextStyle titleStyle { 47.3f, 0.9f, 507.2f };
constexpr DialTextStyle valueStyle { 29.2f, 0.94f, 546.6f };
constexpr float shadowDistanceInDesign = 4.0f;
constexpr double gainLabelFontSize = 15.0;

/** Runs one complete host gesture that sets a switch parameter to on or off. */
void setSwitchAsGesture (juce::RangedAudioParameter& parameter, bool on)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (on ? 1.0f : 0.0f);
    parameter.endChangeGesture();
}
} // namespace

CentralComponents::CentralComponents (const void* bigDialImage, int bigDialSize,
                                      EqAudioProcessor& processor,
                                      juce::AudioProcessorValueTreeState& state,
                                      const void* smallDialImage, int smallDialSize)
    : valueTreeState (state),
      audioProcessor (processor),
      mixDial (bigDialImage, bigDialSize, &titleLabel, &valueLabel),
      inputGainDial (smallDialImage, smallDialSize, &inputValueLabel, nullptr),
      outputGainDial (smallDialImage, smallDialSize, &outputValueLabel, nullptr)
{
    editorScale = audioProcessor.editorScale;

    // Before the attachments: their first update already writes the labels by paramId.
    mixDial.paramId = ParamIDs::reverseMix;
    inputGainDial.paramId = ParamIDs::inputGain;
    outputGainDial.paramId = ParamIDs::outputGain;
    inputGainDial.isSmallDial = true;
    outputGainDial.isSmallDial = true;

    mixDial.onReset = [this] { switchEngagedOffOnReset(); };
    mixDial.onUserValueChange = [this] (double previous, double current) { switchEngagedOnWhenTurnedUp (previous, current); };

    for (auto* control : std::initializer_list<juce::Component*> { &mixDial, &inputGainDial, &outputGainDial, &engageButton })
    {
        control->setVisible (true);
        addChildComponent (control);
    }

    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    mixAttachment = std::make_unique<SliderAttachment> (valueTreeState, ParamIDs::reverseMix, mixDial);
    inputGainAttachment = std::make_unique<SliderAttachment> (valueTreeState, ParamIDs::inputGain, inputGainDial);
    outputGainAttachment = std::make_unique<SliderAttachment> (valueTreeState, ParamIDs::outputGain, outputGainDial);

    // Alt-click returns a dial to 0 as a double-click does: no mix, or 0 dB.
    for (auto* dial : { &mixDial, &inputGainDial, &outputGainDial })
        dial->setDoubleClickReturnValue (true, 0.0, juce::ModifierKeys::altModifier);

    engageAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (valueTreeState, ParamIDs::engaged, engageButton);

    for (auto* label : { &titleLabel, &valueLabel, &inputValueLabel, &outputValueLabel })
    {
        label->setVisible (true);
        addChildComponent (label);
    }

    inputValueLabel.setJustificationType (juce::Justification::centred);
    outputValueLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setJustificationType (juce::Justification::centredBottom);
    valueLabel.setJustificationType (juce::Justification::centred);

    titleLabel.setLookAndFeel (&dialTextLookAndFeel);
    valueLabel.setLookAndFeel (&dialTextLookAndFeel);

    // The two texts lie over the middle of the big dial: presses there must reach the
    // dial, or a fifth of the knob would ignore drags, double-clicks and Alt-clicks.
    titleLabel.setInterceptsMouseClicks (false, false);
    valueLabel.setInterceptsMouseClicks (false, false);

    // Not user changes (no button down, no wheel), so no callback fires; every label gets
    // its text even where the attachment's first update left the dial's value unchanged.
    mixDial.valueChanged();
    inputGainDial.valueChanged();
    outputGainDial.valueChanged();
}

CentralComponents::~CentralComponents()
{
    titleLabel.setLookAndFeel (nullptr);
    valueLabel.setLookAndFeel (nullptr);

    // Each attachment stops listening to its control and parameter before any control goes.
    engageAttachment.reset();
    inputGainAttachment.reset();
    outputGainAttachment.reset();
    mixAttachment.reset();
}

void CentralComponents::switchEngagedOnWhenTurnedUp (double previous, double current)
{
    if (! (current > previous))
        return;

    if (auto* engaged = valueTreeState.getParameter (ParamIDs::engaged); engaged != nullptr && engaged->getValue() <= 0.5f)
        setSwitchAsGesture (*engaged, true);
}

void CentralComponents::switchEngagedOffOnReset()
{
    if (auto* engaged = valueTreeState.getParameter (ParamIDs::engaged); engaged != nullptr && engaged->getValue() > 0.5f)
        setSwitchAsGesture (*engaged, false);
}

CustomRotarySlider* CentralComponents::gainDialNear (juce::Point<int> position)
{
    for (auto* dial : { &inputGainDial, &outputGainDial })
        if (dial->getBounds().expanded (gainDialHitMargin).contains (position))
            return dial;

    return nullptr;
}

void CentralComponents::mouseDown (const juce::MouseEvent& e)
{
    if (auto* dial = gainDialNear (e.getPosition()))
        dial->mouseDown (e.getEventRelativeTo (dial));
}

void CentralComponents::mouseUp (const juce::MouseEvent& e)
{
    // A plain press makes the dial open a drag gesture on its parameter; without the release
    // the host would keep that gesture open (and go on writing touch automation).
    if (auto* dial = gainDialNear (e.getMouseDownPosition()))
        dial->mouseUp (e.getEventRelativeTo (dial));
}

void CentralComponents::resized()
{
    const auto width = getWidth();
    const auto height = getHeight();
    const auto widthFactor = static_cast<float> (width) / PedalLayout::designWidth;

    const auto place = [width, height] (juce::Component& component, juce::Rectangle<float> designArea)
    {
        component.setBounds (PedalLayout::scaled (designArea, width, height));
    };

    // The baseline and shadow are stored on the label for DialTextLookAndFeel to read.
    const auto styleLabel = [widthFactor] (juce::Label& label, const DialTextStyle& style)
    {
        label.setFont (juce::Font (juce::FontOptions ("Impact", 10.0f, juce::Font::plain)
                                       .withHeight (widthFactor * style.fontSize)
                                       .withHorizontalScale (style.horizontalScale)));
        auto& labelProperties = label.getProperties();
        labelProperties.set (DialTextLookAndFeel::baselineProperty,
                             static_cast<double> (style.baselineY * widthFactor - static_cast<float> (label.getY())));
        labelProperties.set (DialTextLookAndFeel::shadowDistanceProperty, static_cast<double> (shadowDistanceInDesign * widthFactor));
        label.repaint();
    };

    // The dB labels follow the window scale rather than the width.
    const auto gainLabelFont = juce::Font (juce::FontOptions (static_cast<float> (editorScale * gainLabelFontSize)));

    place (mixDial, PedalLayout::mainControl);
    place (engageButton, PedalLayout::engage);
    place (titleLabel, PedalLayout::title);
    place (valueLabel, PedalLayout::value);
    styleLabel (titleLabel, titleStyle);
    styleLabel (valueLabel, valueStyle);
    place (inputGainDial, PedalLayout::inputControl);
    place (inputValueLabel, PedalLayout::inputValue);
    inputValueLabel.setFont (gainLabelFont);
    place (outputGainDial, PedalLayout::outputControl);
    place (outputValueLabel, PedalLayout::outputValue);
    outputValueLabel.setFont (gainLabelFont);

    // Behind the dials: where a dB label meets its dial, the dial gets the press.
    inputValueLabel.toBack();
    outputValueLabel.toBack();
}
