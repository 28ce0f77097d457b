#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

/** Sizes of a dial's value arc and of the glow around it, for a dial of a given size. */
struct DialArcGeometry
{
    float margin = 0.0f;        // inset of the arc's outer edge from the dial's bounds, on all sides
    float innerWidth = 0.0f;    // size of the arc's outer ellipse
    float innerHeight = 0.0f;
    float radius = 0.0f;        // half the inner width
    float glowThickness = 0.0f; // how far the glow reaches beyond the arc
    int layers = 0;             // number of glow rings
    float layerStep = 0.0f;     // radial width of one glow ring

    /** Solid arc's inner radius as a proportion of its outer radius. */
    static constexpr float smallDialRing = 0.9f;
    static constexpr float largeDialRing = 0.96f;

    static DialArcGeometry forDial (int width, int height, bool isSmallDial);

    /** Opacity of glow ring k (0 = innermost), fading to nothing at the outermost ring. */
    float layerAlpha (int k) const;

    juce::Rectangle<float> innerBounds() const { return { margin, margin, innerWidth, innerHeight }; }
};

/** One stretch of a glow ring: the angles it runs between and its opacity. */
struct DialGlowPiece
{
    float fromAngle = 0.0f;
    float toAngle = 0.0f;
    float alpha = 0.0f;

    /** Pieces too faint to see, or of no length, are not worth a path fill. */
    bool isDrawn() const noexcept { return alpha > 0.001f && fromAngle < toAngle; }
};

/** The nine stretches of one glow ring over the arc from startAngle to endAngle: the body
    at full layerAlpha, then the four feathered quarters at each end, fading out towards
    the tips over featherLength radians. */
std::array<DialGlowPiece, 9> dialGlowPieces (float startAngle, float endAngle, float featherLength, float layerAlpha);

/** The pedal's image dial: a slider that paints its value arc, a glow around it and its
    rotated artwork, writes its value into the owner's labels, and reports user changes and
    resets (double-click or Alt-click) to its owner. */
class CustomRotarySlider : public juce::Slider
{
public:
    /** Labels are the owner's and must outlive the dial; either may be null. */
    CustomRotarySlider (const void* imageData, int imageSize, juce::Label* primaryLabel, juce::Label* secondaryLabel);
    ~CustomRotarySlider() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void valueChanged() override;

    /** Run after the dial was returned to its reset value by a double-click or an Alt-click. */
    std::function<void()> onReset;
    /** Run with (previous, current) value when the user's mouse or wheel changed the value. */
    std::function<void (double, double)> onUserValueChange;
    /** Small dials draw a thicker solid arc. */
    bool isSmallDial = false;
    /** Parameter the dial shows; picks the label texts. */
    juce::String paramId;

    /** The labels' texts for a value of the parameter paramId: the mix dial shows a title
        and a percentage, every other dial its value in dB (and no second text). */
    static juce::String primaryTextFor (const juce::String& paramId, double value);
    static juce::String secondaryTextFor (const juce::String& paramId, double value);

private:
    void paintGlow (juce::Graphics& g, const DialArcGeometry& geometry, float endAngle, float sweep) const;
    void paintArc (juce::Graphics& g, const DialArcGeometry& geometry, float endAngle) const;
    void paintArtwork (juce::Graphics& g, double sweep) const;

    juce::Image dialImage;
    double startAngle = 0.0;
    double endAngle = 0.0;
    juce::Label* primaryLabel = nullptr;
    juce::Label* secondaryLabel = nullptr;
    double lastValue = 0.0;
    bool wheelActive = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomRotarySlider)
};
