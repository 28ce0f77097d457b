#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** Draws a label's text as one filled outline on a baseline that the label carries, centred
    across the label, with an optional hard shadow straight below it. The label steers it
    through two properties: "baseline" (pixels below the label's top; default 0.8 x its
    height) and "shadowDistance" (pixels; no shadow unless positive). */
class DialTextLookAndFeel : public juce::LookAndFeel_V4
{
public:
    static inline const juce::Identifier baselineProperty { "baseline" };
    static inline const juce::Identifier shadowDistanceProperty { "shadowDistance" };

    DialTextLookAndFeel() = default;

    void drawLabel (juce::Graphics& g, juce::Label& label) override;

    /** Opacity of the shadow's black. */
    static constexpr juce::uint8 shadowAlpha = 0xBA;
    /** Baseline, as a share of the label's height, for a label that does not carry one. */
    static constexpr double defaultBaselineShare = 0.8;

private:
    /** A laid-out text and what it was laid out from. */
    struct Outline
    {
        juce::Font font;
        juce::String text;
        float baseline;
        int width;
        juce::Path path;
    };

    /** The text's outline, centred across a label `width` wide on `baseline`. Laying text out is
        slow, the more so as a face the system lacks (such as "Impact") sends every layout
        through the system's font fallback; the labels mostly repaint with the same text, so the
        last few outlines are kept: enough for both texts at each of the window's sizes. */
    const juce::Path& outlineFor (const juce::Font& font, const juce::String& text, float baseline, int width);

    static constexpr size_t keptOutlines = 8;
    std::vector<Outline> recentOutlines; // oldest first

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DialTextLookAndFeel)
};
