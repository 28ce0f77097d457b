/*
 * Paints the pedal's artwork into a window of any size: every placement is a rectangle in design
 * units, mapped to the window by scaled(). The background is stretched over the whole window, then
 * the centre body is drawn, then a halo under each small dial and then the small bodies over those
 * halos. Images are decoded from embedded bytes and fetched again on each paint.
 */
#include "PedalLayout.h"

#include "BinaryData.h"

namespace PedalLayout
{
namespace
{
constexpr juce::uint8 glowAlpha = 0x99;
constexpr float glowInset = 5.0f;

// JUCE's image cache is used, so later paints reuse the decoded image instead of decoding the
// bytes again.
juce::Image fetch (const EncodedImage& encoded)
{
    return juce::ImageCache::getFromMemory (encoded.data, encoded.size);
}

/** Stretches the whole image over the area; an image that did not decode is left out. */
void drawStretched (juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> area)
{
    if (image.isValid())
        g.drawImage (image, area, juce::RectanglePlacement::stretchToFit);
}

void drawAt (juce::Graphics& g, const EncodedImage& encoded, juce::Rectangle<float> designRect, int width, int height)
{
    drawStretched (g, fetch (encoded), scaled (designRect, width, height).toFloat());
}

/** A warm halo under a small dial body; the body drawn afterwards covers its middle. */
void drawGlow (juce::Graphics& g, juce::Rectangle<float> bodyRect, int width, int height)
{
    const juce::Graphics::ScopedSaveState glowState (g);

    juce::Path ellipse;
    // The inset is applied in design units before scaling, so the halo's source ellipse shrinks in
    // step with the window.
    ellipse.addEllipse (scaled (bodyRect.reduced (glowInset), width, height).toFloat());

    // An empty offset keeps the halo centred on the body.
    const juce::DropShadow glow (dialGlow.withAlpha (glowAlpha), glowRadius (width), {});
    glow.drawForPath (g, ellipse);
}
} // namespace

// Position and size are rounded separately: at scale 1, x 10.4 and width 10.4 give 10 and 10, a
// right edge of 20 rather than the 21 that rounding 20.8 would give.
juce::Rectangle<int> scaled (juce::Rectangle<float> designRect, int width, int height)
{
    const auto sx = static_cast<float> (width) / designWidth;
    const auto sy = static_cast<float> (height) / designHeight;
    const auto r = designRect.transformedBy (juce::AffineTransform::scale (sx, sy));
    return { juce::roundToInt (r.getX()), juce::roundToInt (r.getY()),
             juce::roundToInt (r.getWidth()), juce::roundToInt (r.getHeight()) };
}

// This follows the width alone: a window as wide as the design gives 12, half as wide gives 6.
int glowRadius (int width)
{
    return juce::roundToInt (static_cast<float> (width) * 12.0f / designWidth);
}

ArtworkImages embeddedArtworkImages()
{
    return { { BinaryData::background_png, BinaryData::background_pngSize },
             { BinaryData::buttonbig_png, BinaryData::buttonbig_pngSize },
             { BinaryData::rotary_png, BinaryData::rotary_pngSize } };
}

void paintArtwork (juce::Graphics& g, int width, int height)
{
    paintArtwork (g, width, height, embeddedArtworkImages());
}

void paintArtwork (juce::Graphics& g, int width, int height, const ArtworkImages& images)
{
    // The caller's colour and resampling quality come back on return.
    const juce::Graphics::ScopedSaveState callerState (g);

    // Images are drawn at the current colour's opacity: opaque white keeps them solid.
    g.setColour (juce::Colours::white);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    // The background fills the whole window first, and every other image is layered over it.
    drawStretched (g, fetch (images.background),
                   { 0.0f, 0.0f, static_cast<float> (width), static_cast<float> (height) });
    drawAt (g, images.centreBody, mainBody, width, height);

    drawGlow (g, inputBody, width, height);
    drawGlow (g, outputBody, width, height);

    drawAt (g, images.smallBody, inputBody, width, height);
    drawAt (g, images.smallBody, outputBody, width, height);
}
} // namespace PedalLayout
