/*
 * Paints the three small glyph buttons. Each one gets its own transparent image with the recessed
 * well from paintGlyphWell, and a stroked or filled symbol drawn over it. Hover swaps the ink from
 * translucent Palette::ink to brightened warmGlow, adds a warm glow under the symbol and rings the
 * well. Centres and sizes are in the button image's own pixels.
 */
#include "Artwork.h"
#include "Canvas.h"
#include "Palette.h"

#include <cmath>
#include <functional>
#include <tuple>

namespace Artwork
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

juce::Colour glyphInk (bool hover)
{
    return hover ? Palette::warmGlow.brighter (0.2f) : Palette::ink.withAlpha (0.78f);
}

void strokeGlyph (juce::Graphics& g, const juce::Path& path, float width, bool hover)
{
    const juce::PathStrokeType stroke (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    if (hover)
    {
        // The glow is cast from the stroke's outline rather than its centre line, so it takes the
        // shape of the drawn strokes. It is painted before the ink, so the ink sits on top.
        juce::Path outline;
        stroke.createStrokedPath (outline, path);
        Canvas::softShadow (g, outline, Palette::warmGlow.withAlpha (0.9f), 4, {});
    }

    g.setColour (glyphInk (hover));
    g.strokePath (path, stroke);
}

void fillGlyph (juce::Graphics& g, const juce::Path& path, bool hover)
{
    if (hover)
        Canvas::softShadow (g, path, Palette::warmGlow.withAlpha (0.9f), 4, {});

    g.setColour (glyphInk (hover));
    g.fillPath (path);
}

/** A small round glyph button: the recessed well, then its symbol drawn over it. */
juce::Image glyphButton (int width, int height, juce::Point<float> centre, float wellRadius, bool hover,
                         const std::function<void (juce::Graphics&, juce::Point<float>)>& paintSymbol)
{
    auto image = Canvas::blank (width, height);
    juce::Graphics g (image);
    paintGlyphWell (g, centre, wellRadius, hover);
    paintSymbol (g, centre);
    return image;
}
} // namespace

void paintGlyphWell (juce::Graphics& g, juce::Point<float> centre, float radius, bool hover)
{
    const auto well = juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre);

    // A shallow round recess: the lower lip catches the light.
    g.setColour (juce::Colours::white.withAlpha (0.16f));
    // A slightly larger light disc one unit lower, with the dark well painted over it, leaves only
    // a thin bright crescent at the bottom.
    g.fillEllipse (well.translated (0.0f, 1.0f).expanded (0.6f));
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::black, well.getY(), Palette::wellDark.brighter (0.3f), well.getBottom()));
    g.fillEllipse (well);

    if (hover)
    {
        g.setColour (Palette::warmGlow.withAlpha (0.55f));
        g.drawEllipse (well.reduced (0.8f), 1.2f);
    }
}

juce::Image resizeGlyph (bool hover)
{
    // The button's circle sits where the panel's fourth screw would be.
    const juce::Point<float> wellCentre { 980.0f - screwInset - 914.0f, 980.0f - screwInset - 921.5f };
    return glyphButton (56, 55, wellCentre, 13.0f, hover, [hover] (juce::Graphics& g, juce::Point<float> centre)
    {
        const auto reach = 5.6f;
        const auto from = centre.translated (-reach, reach);
        const auto to = centre.translated (reach, -reach);
        juce::Path arrows;
        arrows.startNewSubPath (from);
        arrows.lineTo (to);
        // Each end gets two 4.2-unit legs. At the upper-right tip they run left and down, and at
        // the lower-left tip right and up, so both heads point outward along the diagonal.
        for (const auto& [tip, sx, sy] : { std::tuple { to, -1.0f, 1.0f }, std::tuple { from, 1.0f, -1.0f } })
        {
            arrows.startNewSubPath (tip.translated (sx * 4.2f, 0.0f));
            arrows.lineTo (tip);
            arrows.lineTo (tip.translated (0.0f, sy * 4.2f));
        }
        strokeGlyph (g, arrows, 1.9f, hover);
    });
}

juce::Image gearGlyph (bool hover)
{
    return glyphButton (53, 52, { 26.5f, 26.0f }, 19.0f, hover, [hover] (juce::Graphics& g, juce::Point<float> centre)
    {
        juce::Path gear;
        constexpr int teeth = 8;
        // Thirty-two points lie 11.25° apart, four to a tooth. The first two sit at radius 12 and
        // form the tooth top, and the other two at 9.2 form the gap.
        for (int i = 0; i < teeth * 4; ++i)
        {
            const auto a = 2.0f * pi * static_cast<float> (i) / static_cast<float> (teeth * 4);
            const auto r = (i % 4 == 0 || i % 4 == 1) ? 12.0f : 9.2f;
            const auto p = centre.getPointOnCircumference (r, a);
            if (i == 0)
                gear.startNewSubPath (p);
            else
                gear.lineTo (p);
        }
        gear.closeSubPath();
        gear.addEllipse (juce::Rectangle<float> (9.0f, 9.0f).withCentre (centre));
        // Even-odd filling makes the inner circle a hole through the gear, whatever direction each
        // sub-path runs.
        gear.setUsingNonZeroWinding (false);
        fillGlyph (g, gear, hover);
    });
}

juce::Image tunerGlyph (bool hover)
{
    return glyphButton (49, 42, { 24.5f, 21.0f }, 18.0f, hover, [hover] (juce::Graphics& g, juce::Point<float> centre)
    {
        // A tuning fork.
        juce::Path fork;
        // The two tines, 9 units apart, join in a U through the quadratic bends, and the handle
        // runs down from the bottom of the U.
        fork.startNewSubPath (centre.translated (-4.5f, -10.0f));
        fork.lineTo (centre.translated (-4.5f, 0.5f));
        fork.quadraticTo (centre.translated (-4.5f, 4.5f), centre.translated (0.0f, 4.5f));
        fork.quadraticTo (centre.translated (4.5f, 4.5f), centre.translated (4.5f, 0.5f));
        fork.lineTo (centre.translated (4.5f, -10.0f));
        fork.startNewSubPath (centre.translated (0.0f, 4.5f));
        fork.lineTo (centre.translated (0.0f, 11.0f));
        strokeGlyph (g, fork, 2.1f, hover);
    });
}
} // namespace Artwork
