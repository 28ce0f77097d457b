#pragma once

#include "PedalLayout.h"

#include <juce_graphics/juce_graphics.h>

/** The painters of the seventeen panel images. Positions are in the 980 x 980
    design space of the panel unless a painter says otherwise. */
namespace Artwork
{
/** Where the knobs sit on the panel: the rotating caps turn about these points. */
inline const juce::Point<float> bigDialCentre = PedalLayout::mainControl.getCentre();
inline const juce::Point<float> inputDialCentre = PedalLayout::inputControl.getCentre();
inline const juce::Point<float> outputDialCentre = PedalLayout::outputControl.getCentre();
/** Centre of the corner screws' ring, also where the resize glyph sits. */
inline constexpr float screwInset = 34.0f;

juce::Image background();
juce::Image lightSheen();

juce::Image bigBody (juce::Colour collarTint);
juce::Image bigCap();
juce::Image smallBody();
juce::Image smallCap();

juce::Image footswitch (int width, int height, bool lampLit);

juce::Image resizeGlyph (bool hover);
juce::Image gearGlyph (bool hover);
juce::Image tunerGlyph (bool hover);

/** A corner screw head; the panel draws four, the footswitch plate two. */
void paintScrew (juce::Graphics& g, juce::Point<float> centre, float radius, float slotAngle);

/** The dark recessed disc behind the small glyph buttons, lit from the top left. */
void paintGlyphWell (juce::Graphics& g, juce::Point<float> centre, float radius, bool hover);
} // namespace Artwork
