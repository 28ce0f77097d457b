#include "Artwork.h"
#include "Canvas.h"
#include "Palette.h"

#include <cmath>
#include <vector>

namespace Artwork
{
namespace
{
constexpr float pi = juce::MathConstants<float>::pi;
/** The panel is lit from the top left. */
constexpr float lightAngle = -pi / 4.0f;

/** 1 where a surface facing outward at `angle` faces the light, 0 opposite. */
float litness (float angle)
{
    return 0.5f + 0.5f * std::cos (angle - lightAngle);
}

juce::Colour metal (float brightness, juce::Colour dark = Palette::gunmetalDark, juce::Colour light = Palette::gunmetalLight)
{
    return dark.interpolatedWith (light, juce::jlimit (0.0f, 1.0f, brightness));
}

/** Spun metal: fine concentric rings of slightly different brightness. */
std::vector<float> spunRings (float maxRadius, juce::int64 seed)
{
    juce::Random random (seed);
    std::vector<float> rings (static_cast<size_t> (maxRadius * 3.0f) + 2);
    auto wander = 0.0f;

    for (auto& ring : rings)
    {
        wander = 0.8f * wander + 0.2f * (random.nextFloat() - 0.5f);
        ring = wander + 0.5f * (random.nextFloat() - 0.5f);
    }

    return rings;
}

float ringAt (const std::vector<float>& rings, float r)
{
    return rings[juce::jlimit<size_t> (0, rings.size() - 1, static_cast<size_t> (r * 3.0f))];
}

/** Static collar around a cap: lit outer chamfer, dark top where the dial's light
    arc may fall, and a black groove the cap sits in. */
void paintCollar (juce::Image& image, juce::Point<float> centre, float grooveRadius, float topRadius,
                  float chamferRadius, float outerRadius, juce::Colour tint)
{
    juce::Graphics g (image);
    juce::Path disc;
    disc.addEllipse (juce::Rectangle<float> (2.0f * outerRadius, 2.0f * outerRadius).withCentre (centre));
    const auto shadowRadius = juce::jmax (3, juce::roundToInt (outerRadius * 0.09f));
    Canvas::softShadow (g, disc, juce::Colours::black.withAlpha (0.75f), shadowRadius,
                        { 0, juce::jmax (1, juce::roundToInt (outerRadius * 0.035f)) });

    Canvas::shadeRing (image, centre, 0.0f, outerRadius, [=] (float r, float a)
    {
        const auto lit = litness (a);

        if (r >= chamferRadius)
        {
            // Outer chamfer, with a hairline catch-light on its rim.
            const auto rim = juce::jlimit (0.0f, 1.0f, 1.0f - std::abs (r - (outerRadius - 0.9f)));
            const auto specular = lit * lit * lit;
            return metal (0.1f + 0.55f * specular + 0.3f * rim * lit, Palette::gunmetalDark, Palette::steelLight)
                .interpolatedWith (tint, 0.2f);
        }

        if (r >= topRadius)
        {
            // Flat top: dark, with the faint two-lobed sheen of turned metal.
            const auto sheen = 0.05f * std::cos (2.0f * (a - lightAngle));
            return metal (0.13f + 0.08f * lit + sheen).interpolatedWith (tint, 0.18f);
        }

        if (r >= grooveRadius)
        {
            // Inner wall of the groove: the side facing the light is the far one.
            return metal (0.02f + 0.1f * (1.0f - lit), juce::Colour (0xff040405), Palette::gunmetal);
        }

        return juce::Colour (0xff070708);
    });
}

/** Rotating cap: knurled skirt, spun chamfer and face, and a cream pointer at 12 o'clock.
    Only rotation-invariant shading, so the cap looks right at every angle. */
void paintCap (juce::Image& image, juce::Point<float> centre, float radius, int ridges, float pointerInner,
               float pointerWidth, int contactShadow, juce::int64 seed)
{
    const auto skirtRadius = radius * 0.85f;
    const auto faceRadius = radius * 0.79f;
    const auto rings = spunRings (radius, seed);

    if (contactShadow > 0)
    {
        // A tight contact shadow; it must end before the value arc starts.
        juce::Graphics g (image);
        juce::Path disc;
        disc.addEllipse (juce::Rectangle<float> (2.0f * radius, 2.0f * radius).withCentre (centre));
        Canvas::softShadow (g, disc, juce::Colours::black.withAlpha (0.6f), contactShadow, {});
    }

    Canvas::shadeRing (image, centre, 0.0f, radius, [=, &rings] (float r, float a)
    {
        if (r >= skirtRadius)
        {
            const auto depth = (r - skirtRadius) / (radius - skirtRadius);
            const auto ridge = 0.5f + 0.5f * std::cos (static_cast<float> (ridges) * a);
            const auto edge = juce::jlimit (0.0f, 1.0f, (radius - r) / (radius * 0.03f));
            return metal ((0.08f + 0.2f * ridge * ridge) * (1.0f - 0.35f * depth) * (0.55f + 0.45f * edge));
        }

        if (r >= faceRadius)
        {
            // Spun chamfer between skirt and face: brighter towards the face.
            const auto t = (r - faceRadius) / (skirtRadius - faceRadius);
            const auto sheen = 0.06f * std::cos (2.0f * a);
            return metal (0.52f - 0.3f * t + sheen + 0.06f * ringAt (rings, r), Palette::gunmetalDark, Palette::steel);
        }

        // Face: calm, mid-dark spun metal under the title and value text.
        const auto sheen = 0.035f * std::cos (2.0f * a);
        const auto lip = juce::jlimit (0.0f, 1.0f, (r - (faceRadius - radius * 0.035f)) / (radius * 0.035f));
        return Palette::capFace.brighter (0.0f)
            .interpolatedWith (juce::Colours::white, juce::jmax (0.0f, 0.08f * ringAt (rings, r) + sheen + 0.03f))
            .interpolatedWith (juce::Colours::black, 0.35f * lip);
    });

    juce::Graphics g (image);
    juce::Path pointerPath;
    const auto top = centre.y - radius * 0.985f + pointerWidth * 0.5f;
    const auto bottom = centre.y - pointerInner;
    pointerPath.addRoundedRectangle (centre.x - pointerWidth * 0.5f, top, pointerWidth, bottom - top, pointerWidth * 0.5f);

    g.setColour (juce::Colours::black.withAlpha (0.55f));
    g.fillPath (pointerPath, juce::AffineTransform::translation (0.0f, pointerWidth * 0.18f));
    g.setColour (Palette::pointer);
    g.fillPath (pointerPath);

    // The pointer is painted into a shallow slot: a darker hairline along its sides.
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.strokePath (pointerPath, juce::PathStrokeType (juce::jmax (0.6f, pointerWidth * 0.1f)));
}
} // namespace

juce::Image bigBody (juce::Colour collarTint)
{
    // The body image reaches 10 px further down than the dial: room for its shadow.
    auto image = Canvas::blank (406, 409);
    paintCollar (image, bigDialCentre - PedalLayout::mainBody.getPosition(), 174.0f, 180.0f, 185.5f, 191.0f, collarTint);
    return image;
}

juce::Image bigCap()
{
    auto image = Canvas::blank (499, 500);
    paintCap (image, { 249.5f, 250.0f }, 177.0f, 150, 104.0f, 7.0f, 4, 0x6b1d);
    return image;
}

juce::Image smallBody()
{
    auto image = Canvas::blank (57, 58);
    paintCollar (image, inputDialCentre - PedalLayout::inputBody.getPosition(), 19.0f, 19.8f, 22.6f, 24.6f, Palette::gunmetal);
    return image;
}

juce::Image smallCap()
{
    auto image = Canvas::blank (55, 55);
    // No room for a shadow: the arc starts 0.9 px outside the cap.
    paintCap (image, { 27.5f, 27.5f }, 19.2f, 36, 5.5f, 2.6f, 0, 0x51a1);
    return image;
}
} // namespace Artwork
