#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** Software snapshots of components, for tests that look at pixels. */
namespace snapshot
{
/** The component and its children painted on a transparent image of its own size. */
inline juce::Image of (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, component.getWidth()), juce::jmax (1, component.getHeight()), true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
    return image;
}

/** The component's children from back to front. */
inline std::vector<juce::Component*> childOrder (const juce::Component& component)
{
    return { component.getChildren().begin(), component.getChildren().end() };
}

/** True when both images have the same size and every pixel the same colour. */
inline bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}

/** An image drawn one to one onto a transparent canvas of its own size: what a widget shows
    when it draws that image unscaled. */
inline juce::Image drawnUnscaled (const juce::Image& source)
{
    juce::Image image (juce::Image::ARGB, source.getWidth(), source.getHeight(), true);
    juce::Graphics g (image);
    g.drawImageAt (source, 0, 0);
    return image;
}
} // namespace snapshot
