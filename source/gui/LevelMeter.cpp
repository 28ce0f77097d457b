#include "LevelMeter.h"

namespace Gui
{
namespace
{
constexpr float floorDb = -60.0f;
constexpr float rangeDb = 66.0f; // -60 dB (empty) to +6 dB (full)
constexpr int lampMaxHeight = 20;
} // namespace

void HorizontalMeter::paint (juce::Graphics& g)
{
    auto bounds = getLocalBounds().toFloat();
    g.setColour (juce::Colours::black);
    g.fillRect (bounds);

    const auto barHeight = (level - floorDb) * bounds.getHeight() / rangeDb;
    g.setColour (juce::Colours::white);
    g.fillRect (bounds.removeFromBottom (barHeight));
}

void clipIndicator::setClip (float levelDb)
{
    // A NaN reading compares false and leaves the lamp alone.
    if (! (levelDb >= 0.0f))
        return;

    latched = true;

    // Never cancelled: every clipping reading owns one release, and a release that
    // outlives the lamp finds the safe pointer empty.
    juce::Timer::callAfterDelay (releaseDelayMs, [safeThis = juce::Component::SafePointer<clipIndicator> (this)]
    {
        if (auto* lamp = safeThis.getComponent())
        {
            lamp->latched = false;
            lamp->repaint();
        }
    });
}

void clipIndicator::mouseDown (const juce::MouseEvent&)
{
    if (latched)
    {
        latched = false;
        repaint();
    }
}

void clipIndicator::paint (juce::Graphics& g)
{
    g.setColour (latched ? juce::Colours::red : juce::Colours::black);
    g.fillRect (0, 0, getWidth(), juce::jmin (getHeight(), lampMaxHeight));
}
} // namespace Gui
