/*
 * Pixel helpers for the panel painters: blank ARGB images, per-pixel ring shading with
 * anti-aliased edges, seeded grain, drop shadows, text outlines from DejaVu font files, and a PNG
 * writer that checks the header it produced. shadeRing and addGrain write straight into the
 * premultiplied pixels through BitmapData, while the text and shadow helpers draw through a
 * Graphics context. Each Face's typeface is loaded once and then cached.
 */
#include "Canvas.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace Canvas
{
juce::Image blank (int width, int height)
{
    return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
}

float clockAngle (float dx, float dy)
{
    // Swapping the usual atan2 arguments puts zero straight up and makes angles grow clockwise in
    // y-down coordinates: (1, 0) gives π/2 and (0, 1) gives π.
    return std::atan2 (dx, -dy);
}

void shadeRing (juce::Image& image, juce::Point<float> centre, float rInner, float rOuter,
                const std::function<juce::Colour (float, float)>& colourAt)
{
    // The box covers the outer radius plus one pixel for the soft edge, rounded out to whole
    // pixels and clipped to the image.
    const auto box = juce::Rectangle<float> (centre.x - rOuter - 1.0f, centre.y - rOuter - 1.0f,
                                             2.0f * rOuter + 2.0f, 2.0f * rOuter + 2.0f)
                         .getSmallestIntegerContainer()
                         .getIntersection (image.getBounds());

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

    for (int y = box.getY(); y < box.getBottom(); ++y)
    {
        for (int x = box.getX(); x < box.getRight(); ++x)
        {
            const auto dx = static_cast<float> (x) + 0.5f - centre.x;
            const auto dy = static_cast<float> (y) + 0.5f - centre.y;
            const auto r = std::sqrt (dx * dx + dy * dy);
            // Each edge fades linearly over one pixel. With rOuter 10, a pixel at r 9.5 gets full
            // coverage, one at r 10 gets half and one at r 10.5 gets none. A non-positive rInner
            // makes a full disc.
            const auto outer = juce::jlimit (0.0f, 1.0f, rOuter - r + 0.5f);
            const auto inner = rInner <= 0.0f ? 1.0f : juce::jlimit (0.0f, 1.0f, r - rInner + 0.5f);
            const auto coverage = outer * inner;

            if (coverage <= 0.0f)
                continue;

            auto colour = colourAt (r, clockAngle (dx, dy));
            auto* dest = reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (x, y));
            // blend composites the colour over the existing pixel, so rings drawn one after
            // another layer rather than replace each other.
            dest->blend (colour.withMultipliedAlpha (coverage).getPixelARGB());
        }
    }
}

void addGrain (juce::Image& image, juce::Rectangle<int> area, float amount, float flakeChance,
               float flakeAmount, juce::int64 seed)
{
    // A fixed seed gives the same grain on every run.
    juce::Random random (seed);
    const auto box = area.getIntersection (image.getBounds());
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

    for (int y = box.getY(); y < box.getBottom(); ++y)
    {
        for (int x = box.getX(); x < box.getRight(); ++x)
        {
            // Triangular noise looks like fine powder coat; uniform noise looks digital.
            auto delta = (random.nextFloat() - random.nextFloat()) * amount;

            if (random.nextFloat() < flakeChance)
                delta += random.nextFloat() * flakeAmount;

            auto* p = reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (x, y));
            const auto alpha = p->getAlpha();

            // All of a pixel's random draws happen before this skip, so the noise on the other
            // pixels does not depend on which pixels are transparent.
            if (alpha == 0)
                continue;

            // The shift is scaled by alpha because the channels are premultiplied. At alpha 128
            // and delta 0.1 the shift is 0.1 × 128 = 12.8, and each channel is then clamped to [0,
            // alpha].
            const auto shift = delta * 255.0f * static_cast<float> (alpha) / 255.0f;
            auto apply = [alpha, shift] (juce::uint8 c)
            {
                return static_cast<juce::uint8> (juce::jlimit (0, static_cast<int> (alpha),
                                                               juce::roundToInt (static_cast<float> (c) + shift)));
            };
            p->setARGB (alpha, apply (p->getRed()), apply (p->getGreen()), apply (p->getBlue()));
        }
    }
}

void softShadow (juce::Graphics& g, const juce::Path& shape, juce::Colour colour, int radius,
                 juce::Point<int> offset)
{
    juce::DropShadow (colour, radius, offset).drawForPath (g, shape);
}

namespace
{
juce::Typeface::Ptr loadTypeface (Face face)
{
    // Each font file is read at most once; later calls reuse the cached typeface.
    static std::map<Face, juce::Typeface::Ptr> loaded;

    if (auto found = loaded.find (face); found != loaded.end())
        return found->second;

    const juce::File file (face == Face::sansBold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                                                  : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    juce::MemoryBlock data;

    if (! file.loadFileAsData (data))
    {
        std::fprintf (stderr, "missing font %s (install fonts-dejavu-core)\n", file.getFullPathName().toRawUTF8());
        // A missing font ends the program with exit status 2.
        std::exit (2);
    }

    auto typeface = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
    loaded[face] = typeface;
    return typeface;
}
} // namespace

juce::Font font (Face face, float height, float kerning)
{
    return juce::Font (juce::FontOptions (loadTypeface (face)).withHeight (height).withKerningFactor (kerning));
}

juce::Path textPath (const juce::String& text, const juce::Font& font, juce::Point<float> centre)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    juce::Path path;
    glyphs.createPath (path);

    // Centre on the letters' cap height, not on the font's ascent and descent.
    const auto bounds = path.getBounds();
    path.applyTransform (juce::AffineTransform::translation (centre.x - bounds.getCentreX(),
                                                             centre.y - bounds.getCentreY()));
    return path;
}

void printText (juce::Graphics& g, const juce::String& text, juce::Point<float> centre,
                const juce::Font& font, juce::Colour ink)
{
    const auto path = textPath (text, font, centre);
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    // The shadow copy is filled first, one unit lower, so the ink covers all of it except a
    // hairline along the bottom.
    g.fillPath (path, juce::AffineTransform::translation (0.0f, 1.0f));
    g.setColour (ink);
    g.fillPath (path);
}

namespace
{
juce::uint32 readBigEndian (const juce::uint8* bytes)
{
    return (static_cast<juce::uint32> (bytes[0]) << 24) | (static_cast<juce::uint32> (bytes[1]) << 16)
           | (static_cast<juce::uint32> (bytes[2]) << 8) | static_cast<juce::uint32> (bytes[3]);
}
} // namespace

bool writePng (const juce::Image& image, const juce::File& file)
{
    juce::MemoryOutputStream encoded;

    if (! image.hasAlphaChannel() || ! juce::PNGImageFormat().writeImageToStream (image, encoded))
        return false;

    // The consumers rely on 8-bit RGBA without interlacing: check the header that was written.
    const auto* bytes = static_cast<const juce::uint8*> (encoded.getData());
    // The offsets follow the PNG layout. An 8-byte signature and a 4-byte length precede the IHDR
    // tag at 12. Width sits at 16, height at 20, bit depth at 24, colour type at 25 (6 is RGBA)
    // and interlace method at 28 (0 is none). The signature plus the whole IHDR chunk takes 33
    // bytes.
    const bool headerOk = encoded.getDataSize() > 33 && std::memcmp (bytes + 12, "IHDR", 4) == 0
                          && readBigEndian (bytes + 16) == static_cast<juce::uint32> (image.getWidth())
                          && readBigEndian (bytes + 20) == static_cast<juce::uint32> (image.getHeight())
                          && bytes[24] == 8 && bytes[25] == 6 && bytes[28] == 0;

    if (! headerOk)
        return false;

    // Nothing is written unless every check passed, and the old file is removed first.
    file.deleteFile();
    return file.replaceWithData (encoded.getData(), encoded.getDataSize());
}
} // namespace Canvas
