/*
 * Rebuilds the whole pedal from the PNGs already written to a folder, painting glows, value arcs,
 * rotated caps, meters and text where the live widgets would be. compose draws everything at fixed
 * positions in 980 pixel panel coordinates, and one scale transform fits the result to the
 * requested size. It must run after the images are written, because each one is loaded from disk
 * by name.
 */
#include "Preview.h"

#include "Artwork.h"
#include "Canvas.h"
#include "Palette.h"
#include "PedalLayout.h"

namespace Preview
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

juce::Image load (const juce::File& folder, const char* name)
{
    return juce::ImageFileFormat::loadFrom (folder.getChildFile (name));
}

/** A close stand-in for the dial's own painting: warm glow, solid arc, rotated cap. */
void paintDial (juce::Graphics& g, const juce::Image& cap, juce::Rectangle<float> bounds, float proportion, float innerProportion)
{
    // The arc starts at -135 degrees and sweeps 270 degrees times proportion, so 0.5 ends at 12
    // o'clock and 0.8 ends at 81 degrees.
    const auto start = -0.75f * pi;
    const auto end = start + 1.5f * pi * proportion;
    // Each side is inset by 9.3% of the width. For the 496 px big dial that is 46.1 px, leaving
    // the 403.7 px wide arc ellipse.
    const auto inner = bounds.reduced (0.093f * bounds.getWidth());

    juce::Path arc;
    // innerProportion sets the band's inner radius as a fraction of the outer, so 0.96 leaves a
    // band 4% of the radius thick.
    arc.addPieSegment (inner, start, end, innerProportion);
    const auto radius = inner.getWidth() * 0.5f;
    // The glow grows with the band's thickness. For the big dial, (1 - 0.96) * 201.9 * 4.5 is
    // about 36.3, which rounds to 36 px.
    juce::DropShadow (PedalLayout::dialGlow.withAlpha (0.6f), juce::roundToInt ((1.0f - innerProportion) * radius * 4.5f), {}).drawForPath (g, arc);
    g.setColour (PedalLayout::dialArc);
    g.fillPath (arc);

    // The cap is scaled to the bounds, rotated by the arc's end angle about the bounds' centre so
    // its 12 o'clock pointer meets the arc's end, and then moved into place.
    g.drawImageTransformed (cap, juce::AffineTransform::scale (bounds.getWidth() / static_cast<float> (cap.getWidth()),
                                                               bounds.getHeight() / static_cast<float> (cap.getHeight()))
                                     .rotated (end, bounds.getWidth() * 0.5f, bounds.getHeight() * 0.5f)
                                     .translated (bounds.getX(), bounds.getY()));
}

void paintShadowedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, float height)
{
    // A black copy 4 px lower serves as the text's drop shadow.
    g.setFont (Canvas::font (Canvas::Face::sansBold, height));
    g.setColour (juce::Colours::black);
    g.drawText (text, area.translated (0.0f, 4.0f), juce::Justification::centred);
    g.setColour (juce::Colours::white);
    g.drawText (text, area, juce::Justification::centred);
}
} // namespace

juce::Image compose (const juce::File& folder, int size)
{
    auto image = Canvas::blank (size, size);
    juce::Graphics g (image);
    // Every later coordinate is in panel pixels. With the default size of 980 the scale is exactly
    // 1.
    g.addTransform (juce::AffineTransform::scale (static_cast<float> (size) / 980.0f));
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    g.drawImageAt (load (folder, "background.png"), 0, 0);
    // drawImage with a rectangle is used because the y position 309.5 is fractional and
    // drawImageAt only takes whole pixels.
    g.drawImage (load (folder, "button-big.png"), { 287.0f, 309.5f, 406.0f, 409.0f });

    for (const auto x : { 320.0f, 618.0f })
    {
        juce::Path ellipse;
        ellipse.addEllipse (x, 101.0f, 47.0f, 48.0f);
        // The glow behind each small dial is drawn before its collar image, so the collar covers
        // the glow's centre.
        juce::DropShadow (PedalLayout::dialGlow.withAlpha (static_cast<juce::uint8> (0x99)), 12, {}).drawForPath (g, ellipse);
    }

    const auto rotary = load (folder, "rotary.png");
    g.drawImageAt (rotary, 315, 96);
    g.drawImageAt (rotary, 613, 96);

    const auto smallCap = load (folder, "rotary-dial.png");
    // The big dial is shown at 50% and the small dials at 50% and 80%, each with its own band
    // thickness.
    paintDial (g, load (folder, "button-big-dial.png"), { 242.0f, 254.0f, 496.0f, 500.0f }, 0.5f, 0.96f);
    paintDial (g, smallCap, { 316.0f, 97.0f, 55.0f, 55.0f }, 0.5f, 0.9f);
    paintDial (g, smallCap, { 614.0f, 97.0f, 55.0f, 55.0f }, 0.8f, 0.9f);

    g.drawImageAt (load (folder, "button-bypass-off.png"), 438, 745);
    g.drawImage (load (folder, "resize.png"), { 914.0f, 921.5f, 56.0f, 55.0f });

    paintShadowedText (g, "KELMOR", { 392.0f, 455.0f, 196.0f, 64.0f }, 44.0f);
    paintShadowedText (g, "50%", { 392.0f, 518.0f, 196.0f, 40.0f }, 27.0f);
    g.setFont (Canvas::font (Canvas::Face::sans, 15.0f));
    g.setColour (juce::Colours::white);
    g.drawText ("0.0 dB", juce::Rectangle<float> (309.0f, 151.0f, 69.0f, 30.0f), juce::Justification::centred);
    g.drawText ("6.0 dB", juce::Rectangle<float> (607.0f, 151.0f, 69.0f, 30.0f), juce::Justification::centred);

    for (const auto x : { 300.5f, 677.5f })
    {
        g.setColour (juce::Colours::black);
        g.fillRect (x, 114.0f, 4.0f, 34.5f);
        g.setColour (juce::Colours::white);
        g.fillRect (x, 124.0f, 4.0f, 24.5f);
        g.setColour (x < 400.0f ? juce::Colours::black : juce::Colours::red);
        g.fillRect (x, 103.0f, 4.0f, 5.0f);
    }

    return image;
}
} // namespace Preview
