/*
 * Paints the footswitch images back to front: a dark mounting plate with two screws, a status ring
 * that is lit or dark, a hex nut, and a chrome actuator. All geometry is in a 105 x 66 frame, and
 * one scale transform stretches it to the requested size. The 108 x 69 size is therefore the same
 * drawing stretched by about 3% in each direction. The screws come from the panel's paintScrew.
 */
#include "Artwork.h"
#include "Canvas.h"
#include "Palette.h"

namespace Artwork
{
juce::Image footswitch (int width, int height, bool lampLit)
{
    // Painted in the 105 x 66 frame of the engage switch and scaled to the image.
    auto image = Canvas::blank (width, height);
    juce::Graphics g (image);
    // For 108 x 69 the scale is about 1.029 horizontally and 1.045 vertically, so circles turn
    // into slight ellipses.
    g.addTransform (juce::AffineTransform::scale (static_cast<float> (width) / 105.0f, static_cast<float> (height) / 66.0f));

    // Mounting plate: a black anodised pill with two screws.
    const juce::Rectangle<float> plate (4.0f, 5.0f, 97.0f, 55.0f);
    juce::Path plateShape;
    // A corner radius of half the height rounds the ends fully into a pill.
    plateShape.addRoundedRectangle (plate, plate.getHeight() * 0.5f);
    Canvas::softShadow (g, plateShape, juce::Colours::black.withAlpha (0.8f), 5, { 0, 2 });
    g.setGradientFill (juce::ColourGradient::vertical (Palette::gunmetalLight.darker (0.2f), plate.getY(),
                                                       Palette::gunmetalDark, plate.getBottom()));
    g.fillPath (plateShape);
    const auto inner = plate.reduced (1.6f);
    g.setGradientFill (juce::ColourGradient::vertical (Palette::gunmetal.darker (0.3f), inner.getY(),
                                                       Palette::gunmetal.darker (0.1f), inner.getBottom()));
    // An inner face 1.6 px in with a flatter gradient, leaving the lighter outer edge as a bevel.
    g.fillRoundedRectangle (inner, inner.getHeight() * 0.5f);

    paintScrew (g, { 18.0f, 32.5f }, 4.6f, 0.4f);
    paintScrew (g, { 87.0f, 32.5f }, 4.6f, 1.1f);

    const juce::Point<float> centre { 52.5f, 32.5f };
    const auto ringOuter = juce::Rectangle<float> (51.0f, 51.0f).withCentre (centre);

    // Status ring around the switch: amber while the effect is in.
    juce::Path ring;
    ring.addEllipse (ringOuter);
    ring.addEllipse (ringOuter.reduced (4.2f));
    // The even-odd rule leaves a 4.2 px band between the 51 px and 42.6 px circles.
    ring.setUsingNonZeroWinding (false);

    if (lampLit)
    {
        // The glow is drawn before the fill, so the ring itself covers the glow's inner part.
        Canvas::softShadow (g, ring, Palette::lampLit.withAlpha (0.95f), 7, {});
        // The gradient runs from the centre to the ring's 25.5 px outer radius, so the band covers
        // only its last 16%, from lampHot toward lampLit.
        g.setGradientFill (juce::ColourGradient (Palette::lampHot, centre, Palette::lampLit, centre.translated (25.5f, 0.0f), true));
        g.fillPath (ring);
        g.setColour (Palette::lampHot.withAlpha (0.8f));
        // A bright hairline at the middle of the band (2.1 px is half of 4.2) acts as the lamp's
        // hot core.
        g.drawEllipse (ringOuter.reduced (2.1f), 0.9f);
    }
    else
    {
        g.setColour (Palette::lampDark);
        g.fillPath (ring);
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white.withAlpha (0.16f), ringOuter.getY(),
                                                           juce::Colours::black.withAlpha (0.3f), ringOuter.getBottom()));
        // When unlit, a translucent vertical gradient over the dark amber gives the ring a light
        // top and a shaded bottom.
        g.fillPath (ring);
    }

    // Hex nut.
    juce::Path nut;
    // The hexagon's 20.5 px corner radius keeps it inside the ring's 21.3 px inner radius.
    nut.addPolygon (centre, 6, 20.5f, juce::MathConstants<float>::pi / 6.0f);
    Canvas::softShadow (g, nut, juce::Colours::black.withAlpha (0.7f), 3, { 0, 1 });
    g.setGradientFill (juce::ColourGradient (Palette::steelLight, centre.translated (-16.0f, -16.0f),
                                             Palette::steelDark, centre.translated (16.0f, 16.0f), false));
    g.fillPath (nut);
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.strokePath (nut, juce::PathStrokeType (0.8f));

    // Chrome actuator.
    const auto cap = juce::Rectangle<float> (27.0f, 27.0f).withCentre (centre);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    // A contact shadow 1.2 px wider than the cap and 0.8 px lower.
    g.fillEllipse (cap.expanded (1.2f).translated (0.0f, 0.8f));
    // The radial gradient is centred up and to the left for a highlight, passes through steel at
    // 45%, and ends about 19 px away, beyond the cap's 13.5 px radius.
    juce::ColourGradient chrome (juce::Colours::white, centre.translated (-5.0f, -6.0f), Palette::steelDark.darker (0.4f),
                                 centre.translated (13.5f, 13.5f), true);
    chrome.addColour (0.45, Palette::steel);
    g.setGradientFill (chrome);
    g.fillEllipse (cap);
    g.setColour (juce::Colours::black.withAlpha (0.25f));
    g.drawEllipse (cap.reduced (4.0f), 0.8f);
    g.setColour (juce::Colours::white.withAlpha (0.55f));
    // A small oval hotspot up and to the left, toward the panel's light.
    g.fillEllipse (juce::Rectangle<float> (7.0f, 4.0f).withCentre (centre.translated (-4.0f, -7.0f)));

    if (lampLit)
    {
        // The lit ring reflects warmly on the chrome.
        g.setColour (Palette::lampLit.withAlpha (0.18f));
        // A faint amber wash over the whole cap, painted after the hotspot so it tints that too.
        g.fillEllipse (cap);
    }

    return image;
}
} // namespace Artwork
