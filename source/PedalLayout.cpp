#include "PedalLayout.h"

namespace PedalLayout
{
juce::Rectangle<int> scaled (juce::Rectangle<float> designRect, int width, int height)
{
    const auto sx = static_cast<float> (width) / designWidth;
    const auto sy = static_cast<float> (height) / designHeight;
    const auto r = designRect.transformedBy (juce::AffineTransform::scale (sx, sy));
    return { juce::roundToInt (r.getX()), juce::roundToInt (r.getY()),
             juce::roundToInt (r.getWidth()), juce::roundToInt (r.getHeight()) };
}

// Placeholder until the artwork painter lands.
void paintArtwork (juce::Graphics&, int, int) {}
} // namespace PedalLayout
