/*
 * Draws a label's text as a cached filled path. drawLabel reads the baseline and shadow distance
 * from the label's properties and asks outlineFor for a path centred across the label. outlineFor
 * reuses one of the last eight layouts when font, text, baseline and width all match. The shadow
 * is filled before the text, so the text covers it.
 */
#include "DialTextLookAndFeel.h"

void DialTextLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // Editing and empty labels fall back to the default drawing.
    if (label.isBeingEdited() || label.getText().isEmpty())
    {
        juce::LookAndFeel_V2::drawLabel (g, label);
        return;
    }

    const auto& properties = label.getProperties();
    const auto* storedBaseline = properties.getVarPointer (baselineProperty);
    const auto* storedShadow = properties.getVarPointer (shadowDistanceProperty);
    // Example: a label 30 high with no stored baseline puts it at 24.
    const auto baseline = static_cast<float> (storedBaseline != nullptr ? static_cast<double> (*storedBaseline)
                                                                         : defaultBaselineShare * label.getHeight());
    const auto shadowDistance = static_cast<float> (storedShadow != nullptr ? static_cast<double> (*storedShadow) : 0.0);

    const auto& outline = outlineFor (label.getFont(), label.getText(), baseline, label.getWidth());

    if (shadowDistance > 0.0f)
    {
        g.setColour (juce::Colours::black.withAlpha (shadowAlpha));
        g.fillPath (outline, juce::AffineTransform::translation (0.0f, shadowDistance));
    }

    g.setColour (label.findColour (juce::Label::textColourId, false));
    g.fillPath (outline);
}

const juce::Path& DialTextLookAndFeel::outlineFor (const juce::Font& font, const juce::String& text, float baseline, int width)
{
    // Linear search with an exact float match on the baseline.
    for (const auto& kept : recentOutlines)
        if (kept.font == font && kept.text == text && juce::exactlyEqual (kept.baseline, baseline) && kept.width == width)
            return kept.path;

    // Laid out unbounded so that the text is never shortened; whitespace counts in the
    // centring box, as the panel's texts are centred by their full advance.
    juce::GlyphArrangement glyphs;
    glyphs.addCurtailedLineOfText (font, text, 0.0f, baseline, 1.0e10f, false);
    const auto textBox = glyphs.getBoundingBox (0, -1, true);
    // Example: width 100 and a box at x 2, 60 wide, give dx 18, so the box spans 20 to 80.
    const auto dx = (static_cast<float> (width) - textBox.getWidth()) * 0.5f - textBox.getX();
    glyphs.moveRangeOfGlyphs (0, -1, dx, 0.0f);

    juce::Path outline;
    glyphs.createPath (outline);

    // The returned reference is only valid until the next call that adds an entry, since erasing
    // and pushing move the vector's elements.
    if (recentOutlines.size() == keptOutlines)
        recentOutlines.erase (recentOutlines.begin());

    recentOutlines.push_back ({ font, text, baseline, width, std::move (outline) });
    return recentOutlines.back().path;
}
