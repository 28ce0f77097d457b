/*
 * Draws a rotary dial as a solid value arc, a feathered glow of concentric rings around that arc,
 * and rotated artwork, and keeps the owner's labels in step with the value. paint turns the value
 * into a sweep from startAngle and sizes everything through DialArcGeometry::forDial. It then
 * paints the glow, the arc and the image in that order, so the artwork lies on top. The mouse and
 * wheel overrides set the context that valueChanged reads: a pressed button or the wheelActive
 * flag marks a change as the user's.
 */
#include "CustomRotarySlider.h"

#include "PedalLayout.h"
#include "PluginProcessor.h"

#include <cmath>

namespace
{
// Travel runs from -3π/4 to +3π/4 radians, so full travel is 3π/2 (270 degrees).
constexpr double travelHalfAngle = 3.0 * juce::MathConstants<double>::pi / 4.0;

// The glow is this many solid-arc ring widths thick, drawn in rings about this many pixels wide.
constexpr float glowThicknessInRingWidths = 4.5f;
constexpr float glowLayerWidth = 1.2f;
constexpr int minGlowLayers = 5;
constexpr int maxGlowLayers = 18;
constexpr float glowPeakAlpha = 0.6f;
// Each end of the arc fades out over this much of the sweep, but never over more than maxFeather.
constexpr float featherShareOfSweep = 0.45f;
constexpr float maxFeather = 0.14f;
// At or below this sweep, such as at the minimum value, neither glow nor arc is painted; only the
// artwork is.
constexpr float minimumVisibleSweep = 0.0001f;

// Below half a percent the mix is inaudible, so the dial says so.
constexpr double mixOffBelow = 0.0005;
} // namespace

DialArcGeometry DialArcGeometry::forDial (int width, int height, bool isSmallDial)
{
    DialArcGeometry geometry;
    const auto w = static_cast<float> (width);
    const auto h = static_cast<float> (height);
    const auto ring = isSmallDial ? smallDialRing : largeDialRing;

    // Example: width 100 gives margin 9.3, inner width 81.4 and radius 40.7; radius comes from
    // width alone, so a non-square dial still sizes its glow by width.
    geometry.margin = 0.093f * w;
    geometry.innerWidth = juce::jmax (0.0f, w - 2.0f * geometry.margin);
    geometry.innerHeight = juce::jmax (0.0f, h - 2.0f * geometry.margin);
    geometry.radius = geometry.innerWidth / 2.0f;
    // Large dial at radius 40.7: 0.04 × 40.7 × 4.5 ≈ 7.33 pixels, /1.2 ≈ 6.1, so 6 layers of about
    // 1.22 pixels each.
    geometry.glowThickness = (1.0f - ring) * geometry.radius * glowThicknessInRingWidths;
    // The clamp keeps a gradient on tiny dials and caps path fills on large ones; layerStep then
    // stretches the rings to cover the whole thickness.
    geometry.layers = juce::jlimit (minGlowLayers, maxGlowLayers, juce::roundToInt (geometry.glowThickness / glowLayerWidth));
    geometry.layerStep = geometry.glowThickness / static_cast<float> (geometry.layers);
    return geometry;
}

float DialArcGeometry::layerAlpha (int k) const
{
    // With 6 layers, k = 0 gives 0.6 × (5/6)^1.5 ≈ 0.46, and k = 5 gives 0, which isDrawn then
    // skips.
    return glowPeakAlpha * std::pow (1.0f - static_cast<float> (k + 1) / static_cast<float> (layers), 1.5f);
}

// Feather is at most 0.45 of the sweep, so the two feathered ends (2g ≤ 0.9 × sweep) never overlap
// and the body keeps a positive length.
std::array<DialGlowPiece, 9> dialGlowPieces (float startAngle, float endAngle, float featherLength, float layerAlpha)
{
    const auto s = startAngle;
    const auto e = endAngle;
    const auto g = featherLength;
    return { {
        { s + g, e - g, layerAlpha },
        { s, s + g / 4.0f, 0.125f * layerAlpha },
        { e - g / 4.0f, e, 0.125f * layerAlpha },
        { s + g / 4.0f, s + g / 2.0f, 0.375f * layerAlpha },
        { e - g / 2.0f, e - g / 4.0f, 0.375f * layerAlpha },
        { s + g / 2.0f, s + 3.0f * g / 4.0f, 0.625f * layerAlpha },
        { e - 3.0f * g / 4.0f, e - g / 2.0f, 0.625f * layerAlpha },
        { s + 3.0f * g / 4.0f, s + g, 0.875f * layerAlpha },
        { e - g, e - 3.0f * g / 4.0f, 0.875f * layerAlpha },
    } };
}

CustomRotarySlider::CustomRotarySlider (const void* imageData, int imageSize, juce::Label* primary, juce::Label* secondary)
{
    setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // jmax stops a negative size from becoming a huge size_t; a failed load leaves the image
    // invalid, and paintArtwork then skips it.
    dialImage = juce::ImageFileFormat::loadFrom (imageData, static_cast<size_t> (juce::jmax (0, imageSize)));
    primaryLabel = primary;
    secondaryLabel = secondary;
    startAngle = -travelHalfAngle;
    endAngle = travelHalfAngle;
}

CustomRotarySlider::~CustomRotarySlider() = default;

void CustomRotarySlider::mouseDown (const juce::MouseEvent& e)
{
    if (! (isEnabled() && isDoubleClickReturnEnabled()))
    {
        juce::Slider::mouseDown (e);
        return;
    }

    // Only Alt on its own resets: Alt with Shift, Ctrl or Command is left to the slider.
    const auto isResetClick = e.mods.withoutMouseButtons() == juce::ModifierKeys (juce::ModifierKeys::altModifier);
    // The slider handles the click first, so onReset runs only after the slider's own handling.
    juce::Slider::mouseDown (e);

    if (isResetClick && onReset)
        onReset();
}

void CustomRotarySlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    juce::Slider::mouseDoubleClick (e);

    if (isEnabled() && isDoubleClickReturnEnabled() && onReset)
        onReset();
}

void CustomRotarySlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // The slider applies a wheel step synchronously, so valueChanged() sees this flag set.
    const juce::ScopedValueSetter<bool> wheelScope (wheelActive, true);
    juce::Slider::mouseWheelMove (e, wheel);
}

void CustomRotarySlider::valueChanged()
{
    const auto value = getValue();

    // Only changes made while a button is held or a wheel step is applied are reported; setValue
    // calls from elsewhere are not.
    if ((isMouseButtonDown() || wheelActive) && onUserValueChange)
        onUserValueChange (lastValue, value);

    // Updated on every change, so the next report's previous value is the last value the dial
    // held.
    lastValue = value;

    if (primaryLabel != nullptr)
        primaryLabel->setText (primaryTextFor (paramId, value), juce::dontSendNotification);

    // The second label is only written for the mix dial; on other dials its text is left as it is.
    if (secondaryLabel != nullptr && paramId == ParamIDs::reverseMix)
        secondaryLabel->setText (secondaryTextFor (paramId, value), juce::dontSendNotification);
}

juce::String CustomRotarySlider::primaryTextFor (const juce::String& id, double value)
{
    if (id == ParamIDs::reverseMix)
        return "KELMOR";

    // Example: -12.34 gives "-12.3 dB".
    return juce::String (value, 1) + " dB";
}

juce::String CustomRotarySlider::secondaryTextFor (const juce::String& id, double value)
{
    if (id != ParamIDs::reverseMix)
        return {};

    if (value < mixOffBelow)
        return "OFF";

    // Non-zero mixes show at least 1%: 0.004 rounds to 0 but reads "1%", and 0.5 reads "50%".
    return juce::String (juce::jmax (1, juce::roundToInt (100.0 * value))) + "%";
}

void CustomRotarySlider::paint (juce::Graphics& g)
{
    const auto range = getMaximum() - getMinimum();
    // A zero or negative range paints as if at the minimum instead of dividing by zero.
    const auto proportion = range > 0.0 ? (getValue() - getMinimum()) / range : 0.0;
    const auto sweep = (endAngle - startAngle) * proportion;

    if (static_cast<float> (sweep) > minimumVisibleSweep)
    {
        const auto geometry = DialArcGeometry::forDial (getWidth(), getHeight(), isSmallDial);
        const auto arcEnd = static_cast<float> (startAngle + sweep);
        paintGlow (g, geometry, arcEnd, static_cast<float> (sweep));
        paintArc (g, geometry, arcEnd);
    }

    // Always drawn, even with no arc, rotated by the same sweep so the artwork tracks the arc's
    // end.
    paintArtwork (g, sweep);
}

void CustomRotarySlider::paintGlow (juce::Graphics& g, const DialArcGeometry& geometry, float arcEnd, float sweep) const
{
    const auto arcStart = static_cast<float> (startAngle);
    // Example: a sweep of 0.2 feathers 0.09 radians at each end, and a sweep of 3 is capped at
    // 0.14.
    const auto feather = juce::jmin (featherShareOfSweep * sweep, maxFeather);
    for (int k = 0; k < geometry.layers; ++k)
    {
        const auto inner = geometry.radius + static_cast<float> (k) * geometry.layerStep;
        const auto expansion = static_cast<float> (k + 1) * geometry.layerStep;
        const auto layerBounds = geometry.innerBounds().expanded (expansion);
        // Ring k spans radius + k × step out to radius + (k+1) × step; for radius 40.7 and step
        // 1.22, k = 0 gives ≈ 0.971.
        const auto ringProportion = inner / (geometry.radius + expansion);

        for (const auto& piece : dialGlowPieces (arcStart, arcEnd, feather, geometry.layerAlpha (k)))
        {
            if (! piece.isDrawn())
                continue;

            juce::Path path;
            path.addPieSegment (layerBounds, piece.fromAngle, piece.toAngle, ringProportion);
            g.setColour (PedalLayout::dialGlow.withAlpha (piece.alpha));
            g.fillPath (path);
        }
    }
}

void CustomRotarySlider::paintArc (juce::Graphics& g, const DialArcGeometry& geometry, float arcEnd) const
{
    // Inner edge at this share of the radius: small dials are 10% of the radius thick, large ones
    // 4%.
    const auto ring = isSmallDial ? DialArcGeometry::smallDialRing : DialArcGeometry::largeDialRing;
    juce::Path arc;
    arc.addPieSegment (geometry.innerBounds(), static_cast<float> (startAngle), arcEnd, ring);
    g.setColour (PedalLayout::dialArc);
    g.fillPath (arc);
}

void CustomRotarySlider::paintArtwork (juce::Graphics& g, double sweep) const
{
    if (! dialImage.isValid())
        return;

    const auto w = static_cast<float> (getWidth());
    const auto h = static_cast<float> (getHeight());
    // Scaled to fill the component, then turned about its centre: -3π/4 at the minimum value,
    // +3π/4 at the maximum.
    const auto transform = juce::AffineTransform::scale (w / static_cast<float> (dialImage.getWidth()),
                                                         h / static_cast<float> (dialImage.getHeight()))
                               .rotated (static_cast<float> (startAngle + sweep), w / 2.0f, h / 2.0f);
    g.drawImageTransformed (dialImage, transform, false);
}
