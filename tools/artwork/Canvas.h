#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>

/** Pixel-level helpers the painters share: anti-aliased shaded rings, grain, soft
    shadows, the print typefaces and the PNG writer. */
namespace Canvas
{
/** A transparent ARGB image: every resource is written as 8-bit RGBA. */
juce::Image blank (int width, int height);

/** Angle in radians clockwise from 12 o'clock, as the dials measure it. */
float clockAngle (float dx, float dy);

/** Shades a ring (rInner <= r < rOuter) around `centre`, one colour per pixel from
    (radius, clockwise angle), blended over what is there with anti-aliased edges. */
void shadeRing (juce::Image& image, juce::Point<float> centre, float rInner, float rOuter,
                const std::function<juce::Colour (float r, float angle)>& colourAt);

/** Adds luminance grain (and sparse brighter flakes) inside `area`, seeded. */
void addGrain (juce::Image& image, juce::Rectangle<int> area, float amount, float flakeChance,
               float flakeAmount, juce::int64 seed);

/** Paints the soft shadow of a path (blurred, offset) beneath whatever is drawn next. */
void softShadow (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, int radius,
                 juce::Point<int> offset);

enum class Face
{
    sans,
    sansBold
};

/** A font from the DejaVu files in /usr/share/fonts, not from fontconfig's choice. */
juce::Font font (Face face, float height, float kerning = 0.0f);

/** The outline of a line of text centred on `centre`. */
juce::Path textPath (const juce::String& text, const juce::Font& font, juce::Point<float> centre);

/** Screen-printed text: ink with a hairline shadow below so it sits on the coat. */
void printText (juce::Graphics& g, const juce::String& text, juce::Point<float> centre,
                const juce::Font& font, juce::Colour ink);

/** Writes the image as an 8-bit RGBA, non-interlaced PNG and checks its header. */
bool writePng (const juce::Image& image, const juce::File& file);
} // namespace Canvas
