/*
 * Paints the panel's two full-size images. background() layers the enclosure, the powder-coated
 * face, grain, engravings, recesses, legends and corner screws, and lightSheen() paints a separate
 * translucent sheen over the face alone. All drawing uses fixed coordinates on a 980 pixel square,
 * together with the dial centres and widget rectangles from the included headers. Each call paints
 * over the ones before it, so the order of calls in background() decides what sits on top.
 * paintScrew is also used by the footswitch painter.
 */
#include "Artwork.h"
#include "Canvas.h"
#include "Palette.h"

#include <cmath>

namespace Artwork
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
// Side of the panel image in pixels; the right and bottom screws are placed by mirroring
// screwInset against it.
constexpr float size = 980.0f;
// Scales run from -travel to +travel, with angle 0 at 12 o'clock increasing clockwise, so the full
// sweep is 270 degrees.
constexpr float travel = 0.75f * pi; // the dials turn 135 degrees either side of 12 o'clock

// The enclosure is inset 5 px to leave room for its shadow. The face is inset 19 px, so 14 px of
// side wall shows around it.
const juce::Rectangle<float> enclosure { 5.0f, 5.0f, 970.0f, 970.0f };
const juce::Rectangle<float> face { 19.0f, 19.0f, 942.0f, 942.0f };
constexpr float enclosureCorner = 48.0f;
constexpr float faceCorner = 36.0f;

// Angle 0 points straight up and grows clockwise, as juce::Point::getPointOnCircumference measures
// it.
juce::Point<float> onCircle (juce::Point<float> centre, float radius, float angle)
{
    return centre.getPointOnCircumference (radius, angle);
}

void paintEnclosure (juce::Graphics& g)
{
    // The backdrop is filled first so the corners outside the rounded enclosure are opaque.
    g.fillAll (Palette::backdrop);

    // The cast enclosure's rounded side wall, seen from above: light on top, shade below.
    juce::Path outer;
    outer.addRoundedRectangle (enclosure, enclosureCorner);
    // The shadow is drawn before the wall fill, so the wall covers its inner part and only the
    // spill outside shows.
    Canvas::softShadow (g, outer, juce::Colours::black, 10, { 0, 4 });
    g.setGradientFill (juce::ColourGradient::vertical (Palette::coatLight.brighter (0.12f), enclosure.getY(),
                                                       Palette::coatDark.darker (0.6f), enclosure.getBottom()));
    g.fillPath (outer);

    juce::Path top;
    top.addRoundedRectangle (face, faceCorner);
    // A radial gradient from a highlight at (330, 230) out to a point beyond the lower right
    // corner, passing through the base coat at 45% of the way.
    juce::ColourGradient coat (Palette::coatLight, 330.0f, 230.0f, Palette::coatDark, 1100.0f, 1150.0f, true);
    coat.addColour (0.45, Palette::coat);
    g.setGradientFill (coat);
    g.fillPath (top);

    // Large, faint mottling: powder coat is never perfectly even.
    juce::Random random (0x5eed);
    // The generator uses a fixed seed, so every run places the 14 blots identically and the image
    // is reproducible.
    for (int i = 0; i < 14; ++i)
    {
        const juce::Point<float> centre { face.getX() + random.nextFloat() * face.getWidth(),
                                          face.getY() + random.nextFloat() * face.getHeight() };
        // Blot radii range from 120 to 340 px. Each blot is either white or black at 2.5% alpha,
        // fading to nothing at its rim.
        const auto radius = 120.0f + random.nextFloat() * 220.0f;
        const auto tone = random.nextBool() ? juce::Colours::white : juce::Colours::black;
        g.setGradientFill (juce::ColourGradient (tone.withAlpha (0.025f), centre, tone.withAlpha (0.0f),
                                                 centre.translated (radius, 0.0f), true));
        // The clip keeps each blot off the side wall. Saving and restoring the state drops the
        // clip again before the next blot.
        g.saveState();
        g.reduceClipRegion (top);
        g.fillEllipse (juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre));
        g.restoreState();
    }
}

void paintFaceEdge (juce::Graphics& g)
{
    juce::Path top;
    top.addRoundedRectangle (face, faceCorner);
    // This stroke on the face outline runs from white at the top to black at the bottom, which
    // reads as a bevel lit from above.
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white.withAlpha (0.32f), face.getY(),
                                                       juce::Colours::black.withAlpha (0.5f), face.getBottom()));
    g.strokePath (top, juce::PathStrokeType (1.6f));

    juce::Path inner;
    // A hairline 1.6 px inside the bevel with the gradient reversed. Its corner is reduced by the
    // same 1.6 px so the two lines stay parallel.
    inner.addRoundedRectangle (face.reduced (1.6f), faceCorner - 1.6f);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::black.withAlpha (0.25f), face.getY(),
                                                       juce::Colours::white.withAlpha (0.06f), face.getBottom()));
    g.strokePath (inner, juce::PathStrokeType (1.0f));
}

/** The dark, recessed light-guide ring that the centre dial's arc lights up, and the
    shade the knob casts around it. */
void paintCentreWell (juce::Graphics& g)
{
    const auto c = bigDialCentre;

    // The pool of shade reaches a 262 px radius. Its alpha is 0.55 at the centre, 0.45 at 74%,
    // 0.16 at 86% (about 225 px) and 0 at the edge.
    juce::ColourGradient pool (juce::Colours::black.withAlpha (0.55f), c, juce::Colours::black.withAlpha (0.0f),
                               c.translated (262.0f, 0.0f), true);
    pool.addColour (0.74, juce::Colours::black.withAlpha (0.45f));
    pool.addColour (0.86, juce::Colours::black.withAlpha (0.16f));
    g.setGradientFill (pool);
    g.fillEllipse (juce::Rectangle<float> (524.0f, 524.0f).withCentre (c));

    // The arc is an ellipse 403.7 x 407.7 around the dial centre; the guide follows it.
    const auto guide = [c] (float grow)
    { return juce::Rectangle<float> (2.0f * 190.0f + 2.0f * grow, 2.0f * 192.0f + 2.0f * grow).withCentre (c); };

    juce::Path ring;
    ring.addEllipse (guide (15.5f));
    ring.addEllipse (guide (0.0f));
    // Turning off non-zero winding fills by the even-odd rule, so the inner ellipse becomes a hole
    // and only the 15.5 px band is filled.
    ring.setUsingNonZeroWinding (false);
    g.setColour (Palette::wellDark);
    g.fillPath (ring);

    // Recess: the upper edge falls into shade, the lower edge catches the light.
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::black.withAlpha (0.7f), c.y - 206.0f,
                                                       juce::Colours::white.withAlpha (0.18f), c.y + 206.0f));
    // The outer rim takes the vertical shade-to-light gradient set just above.
    g.drawEllipse (guide (15.0f), 1.2f);
    g.setColour (Palette::ink.withAlpha (0.06f));
    // A faint 5 px cream band centred in the guide, 7.5 px into its 15.5 px width.
    g.drawEllipse (guide (7.5f), 5.0f);
}

void paintTicks (juce::Graphics& g, juce::Point<float> centre, float inner, float majorOuter, float minorOuter,
                 int majors, int minorsBetween, float majorWidth, float minorWidth)
{
    // steps counts intervals, not ticks, and majors must be at least 2. With 11 majors and 4
    // minors between, that gives 50 intervals and 51 ticks 5.4 degrees apart, every fifth one
    // major.
    const auto steps = (majors - 1) * (minorsBetween + 1);

    for (int i = 0; i <= steps; ++i)
    {
        const auto angle = -travel + 2.0f * travel * static_cast<float> (i) / static_cast<float> (steps);
        const bool major = i % (minorsBetween + 1) == 0;
        const juce::Line<float> tick (onCircle (centre, inner, angle), onCircle (centre, major ? majorOuter : minorOuter, angle));
        g.setColour (juce::Colours::black.withAlpha (0.4f));
        // The dark copy is 0.5 px longer at each end and 1.2 px wider. It is drawn first, so each
        // ink tick ends up with a dark outline.
        g.drawLine (tick.withShortenedStart (-0.5f).withShortenedEnd (-0.5f).reversed(), (major ? majorWidth : minorWidth) + 1.2f);
        g.setColour (Palette::ink.withAlpha (major ? 0.92f : 0.6f));
        g.drawLine (tick, major ? majorWidth : minorWidth);
    }
}

void paintDotScale (juce::Graphics& g, juce::Point<float> centre, float radius, int dots)
{
    for (int i = 0; i < dots; ++i)
    {
        // dots must be at least 2. With 11 dots they sit 27 degrees apart.
        const auto angle = -travel + 2.0f * travel * static_cast<float> (i) / static_cast<float> (dots - 1);
        // The dot at index dots / 2 lands on 12 o'clock only when dots is odd, as with the 11 used
        // here.
        const bool end = i == 0 || i == dots - 1 || i == dots / 2;
        const auto dotRadius = end ? 1.9f : 1.25f;
        const auto p = onCircle (centre, radius, angle);
        g.setColour (juce::Colours::black.withAlpha (0.4f));
        // A dark copy 0.8 px lower acts as each dot's shadow.
        g.fillEllipse (juce::Rectangle<float> (2.0f * dotRadius, 2.0f * dotRadius).withCentre (p.translated (0.0f, 0.8f)));
        g.setColour (Palette::ink.withAlpha (end ? 0.95f : 0.7f));
        g.fillEllipse (juce::Rectangle<float> (2.0f * dotRadius, 2.0f * dotRadius).withCentre (p));
    }
}

/** A recessed slot holding a level meter and its clip lamp (the widgets draw inside). */
void paintMeterSlot (juce::Graphics& g, juce::Rectangle<float> meter, juce::Rectangle<float> clip)
{
    // A single slot wraps both the meter and its clip lamp, with a 3.5 px margin.
    const auto slot = meter.getUnion (clip).expanded (3.5f);
    g.setColour (juce::Colours::white.withAlpha (0.14f));
    // A pale copy one pixel lower shows only below the slot, as the lit lower lip of the recess.
    g.fillRoundedRectangle (slot.translated (0.0f, 1.0f).expanded (0.6f), 3.2f);
    g.setColour (juce::Colour (0xff050808));
    g.fillRoundedRectangle (slot, 3.0f);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::black, slot.getY(), juce::Colour (0xff141c1e), slot.getBottom()));
    // The inner fill sits 1.2 px in and runs from black at the top to a dark teal, so the floor
    // looks lit from above.
    g.fillRoundedRectangle (slot.reduced (1.2f), 2.2f);
}

/** A dark window under a dial's value text, so the white figures always read. */
void paintValueWindow (juce::Graphics& g, juce::Rectangle<float> area)
{
    g.setColour (juce::Colours::white.withAlpha (0.09f));
    // Same recess trick as the meter slot: a highlight one pixel lower, then the dark fill on top.
    g.fillRoundedRectangle (area.translated (0.0f, 1.0f), 5.0f);
    g.setColour (juce::Colours::black.withAlpha (0.42f));
    g.fillRoundedRectangle (area, 5.0f);
}

void paintLegends (juce::Graphics& g)
{
    const auto legend = Canvas::font (Canvas::Face::sansBold, 15.0f, 0.24f);
    Canvas::printText (g, "INPUT", { inputDialCentre.x, 62.0f }, legend, Palette::ink);
    Canvas::printText (g, "OUTPUT", { outputDialCentre.x, 62.0f }, legend, Palette::ink);
    Canvas::printText (g, "REVERSE", { bigDialCentre.x, 216.0f }, Canvas::font (Canvas::Face::sansBold, 19.0f, 0.34f), Palette::ink);

    // Maker's mark between the small dials.
    const juce::Point<float> mark { 490.0f, 104.0f };
    g.setColour (Palette::ink.withAlpha (0.85f));
    g.drawEllipse (juce::Rectangle<float> (30.0f, 30.0f).withCentre (mark), 2.0f);
    juce::Path arrow;
    // The arc sweeps clockwise from 0.35 pi to 1.75 pi, 252 degrees, leaving a gap to the upper
    // right of the circle's centre.
    arrow.addCentredArc (mark.x, mark.y, 8.5f, 8.5f, 0.0f, 0.35f * pi, 1.75f * pi, true);
    g.strokePath (arrow, juce::PathStrokeType (2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    // The arrowhead goes on the arc's start angle.
    const auto tip = onCircle (mark, 8.5f, 0.35f * pi);
    juce::Path head;
    head.addTriangle (tip.translated (-1.5f, -5.5f), tip.translated (5.5f, 1.0f), tip.translated (-3.0f, 3.5f));
    g.fillPath (head);
    Canvas::printText (g, "PELLARK DSP", { 490.0f, 141.0f }, Canvas::font (Canvas::Face::sansBold, 12.5f, 0.32f), Palette::ink.withAlpha (0.9f));

    // The name, as on the bottom of every pedal of the line.
    const auto name = Canvas::font (Canvas::Face::sansBold, 44.0f, 0.2f);
    Canvas::printText (g, "KELMOR DRUNE", { 490.0f, 873.0f }, name, Palette::ink);
    const auto line = Canvas::font (Canvas::Face::sans, 13.0f, 0.55f);
    Canvas::printText (g, "STEREO REVERSE DELAY", { 490.0f, 912.0f }, line, Palette::ink.withAlpha (0.8f));
    g.setColour (Palette::ink.withAlpha (0.55f));
    // The two rules flank the line of text at y 911. They span 250 to 328 and 652 to 730, each
    // starting or ending 240 px from the centre at 490.
    g.fillRect (juce::Rectangle<float> (250.0f, 911.0f, 78.0f, 1.2f));
    g.fillRect (juce::Rectangle<float> (652.0f, 911.0f, 78.0f, 1.2f));
}
} // namespace

juce::Image background()
{
    auto image = Canvas::blank (980, 980);

    {
        // This context has its own scope so it is destroyed before addGrain works on the image's
        // pixels directly.
        juce::Graphics g (image);
        paintEnclosure (g);
    }

    // Grain is added after the coat and before the engravings, so the ink, recesses and screws
    // stay crisp. Only the face rectangle is grained.
    Canvas::addGrain (image, face.toNearestInt(), 0.02f, 0.012f, 0.06f, 0x70a7);

    juce::Graphics g (image);
    paintFaceEdge (g);
    paintCentreWell (g);
    // The big dial's ticks start at radius 249. Majors reach 266 and minors reach 259.
    paintTicks (g, bigDialCentre, 249.0f, 266.0f, 259.0f, 11, 4, 3.0f, 1.5f);
    paintDotScale (g, inputDialCentre, 37.0f, 11);
    paintDotScale (g, outputDialCentre, 37.0f, 11);
    paintMeterSlot (g, PedalLayout::inputMeter, PedalLayout::inputClip);
    paintMeterSlot (g, PedalLayout::outputMeter, PedalLayout::outputClip);
    // The layout rectangle shrinks 4 px on every side, then the bottom grows back by 1 px, since a
    // negative trim extends it.
    paintValueWindow (g, PedalLayout::inputValue.reduced (4.0f, 4.0f).withTrimmedBottom (-1.0f));
    paintValueWindow (g, PedalLayout::outputValue.reduced (4.0f, 4.0f).withTrimmedBottom (-1.0f));
    paintLegends (g);

    // A fixed seed keeps the screw slot angles the same on every run.
    juce::Random random (0x5c2e);
    // Screws sit screwInset from three corners, mirrored with size. The random angle only needs
    // half a turn because the cross is symmetric.
    paintScrew (g, { screwInset, screwInset }, 10.5f, random.nextFloat() * pi);
    paintScrew (g, { size - screwInset, screwInset }, 10.5f, random.nextFloat() * pi);
    paintScrew (g, { screwInset, size - screwInset }, 10.5f, random.nextFloat() * pi);
    // The fourth corner holds the resize button.
    paintGlyphWell (g, { size - screwInset, size - screwInset }, 13.0f, false);
    return image;
}

juce::Image lightSheen()
{
    // A light pass over the enclosure's face alone: a broad diagonal sheen.
    auto image = Canvas::blank (980, 980);
    juce::Graphics g (image);
    juce::Path top;
    top.addRoundedRectangle (face, faceCorner);
    // A linear gradient from (120, 80) to (700, 760), from alpha 0.2 through 0.07 at 30% to clear.
    // Outside the face the image stays transparent.
    juce::ColourGradient sheen (juce::Colours::white.withAlpha (0.2f), 120.0f, 80.0f,
                                juce::Colours::white.withAlpha (0.0f), 700.0f, 760.0f, false);
    sheen.addColour (0.3, juce::Colours::white.withAlpha (0.07f));
    g.setGradientFill (sheen);
    g.fillPath (top);
    return image;
}

void paintScrew (juce::Graphics& g, juce::Point<float> centre, float radius, float slotAngle)
{
    const auto head = juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre);
    juce::Path disc;
    disc.addEllipse (head);
    // The shadow blur is 30% of the head radius, at least 2. For radius 10.5 that rounds to 3 px;
    // for the footswitch's 4.6 it is held at 2.
    Canvas::softShadow (g, disc, juce::Colours::black.withAlpha (0.7f), juce::jmax (2, juce::roundToInt (radius * 0.3f)), { 0, 1 });

    g.setGradientFill (juce::ColourGradient (Palette::steelLight, head.getTopLeft(), Palette::steelDark, head.getBottomRight(), false));
    g.fillEllipse (head);
    g.setGradientFill (juce::ColourGradient (Palette::steel, centre.translated (-radius * 0.3f, -radius * 0.3f),
                                             Palette::steelDark.darker (0.3f), centre.translated (radius, radius), true));
    // The dome is inset by 14% of the radius, 1.47 px at radius 10.5, leaving the linear-gradient
    // rim around it.
    g.fillEllipse (head.reduced (radius * 0.14f));

    // Phillips recess.
    for (int arm = 0; arm < 2; ++arm)
    {
        // The two arms are 90 degrees apart and form the cross; slotAngle turns the whole cross.
        const auto a = slotAngle + static_cast<float> (arm) * pi * 0.5f;
        // Each arm crosses the whole head at 55% of its radius on both sides.
        const juce::Line<float> slot (onCircle (centre, radius * 0.55f, a), onCircle (centre, radius * 0.55f, a + pi));
        g.setColour (juce::Colours::white.withAlpha (0.35f));
        g.drawLine (slot.withShortenedStart (0.0f).withShortenedEnd (0.0f), radius * 0.24f);
        g.setColour (juce::Colour (0xff16181a));
        // The dark slot is offset 0.6 px up-left over the pale line, so a light edge shows on the
        // lower right, as in a lit recess.
        g.drawLine (juce::Line<float> (slot.getStart().translated (-0.6f, -0.6f), slot.getEnd().translated (-0.6f, -0.6f)), radius * 0.22f);
    }

    g.setColour (juce::Colours::black.withAlpha (0.5f));
    // A dark hairline rim separates the head from the panel.
    g.drawEllipse (head, 0.8f);
}
} // namespace Artwork
