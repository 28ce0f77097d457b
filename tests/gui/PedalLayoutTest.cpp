/*
 * Tests PedalLayout's geometry and painting against a hand-written pixel table at three square
 * sizes and one stretched size. Each case compares the scaled rectangles and glow radius with the
 * table. It then compares paintArtwork's output pixel for pixel with expectedArtwork, which
 * redraws the layers from the table: the background stretched over the area, the centre body, one
 * glow per small body, then both small bodies on top. Solid-colour PNGs built in memory keep the
 * layers apart, and a block that is not a PNG shows that an undecodable image drops only its own
 * layer. Further tests cover rounding, restoring the caller's Graphics state, and body opacity.
 */
#include "BinaryData.h"
#include "PedalLayout.h"

#include <gtest/gtest.h>

#include <juce_graphics/juce_graphics.h>

namespace
{
using IntRect = juce::Rectangle<int>;

/** The pixel rectangles and glow radius the artwork must land on at one area size. */
struct ArtworkGeometry
{
    int width;
    int height;
    IntRect mainBody;
    IntRect inputBody;
    IntRect outputBody;
    IntRect inputGlow;
    IntRect outputGlow;
    // Depends only on the width: 12 at 980, 9 at 735, 6 at 490.
    int glowRadius;
};

// gtest calls this to name a failing parameter, e.g. "980 x 490", instead of dumping raw bytes.
void PrintTo (const ArtworkGeometry& geometry, std::ostream* os)
{
    *os << geometry.width << " x " << geometry.height;
}

// The square rows scale together, e.g. the main body width goes 406 → 304 → 203. In the stretched
// row, horizontal values match the 980 row and vertical ones match the 490 row.
const ArtworkGeometry geometries[] = {
    { 980, 980, { 287, 310, 406, 409 }, { 315, 96, 57, 58 }, { 613, 96, 57, 58 }, { 320, 101, 47, 48 }, { 618, 101, 47, 48 }, 12 },
    { 735, 735, { 215, 232, 304, 307 }, { 236, 72, 43, 44 }, { 460, 72, 43, 44 }, { 240, 76, 35, 36 }, { 464, 76, 35, 36 }, 9 },
    { 490, 490, { 144, 155, 203, 204 }, { 158, 48, 28, 29 }, { 306, 48, 28, 29 }, { 160, 50, 24, 24 }, { 309, 50, 24, 24 }, 6 },
    // Not square: the layout stretches, the glow follows the width alone.
    { 980, 490, { 287, 155, 406, 204 }, { 315, 48, 57, 29 }, { 613, 48, 57, 29 }, { 320, 50, 47, 24 }, { 618, 50, 47, 24 }, 12 },
};

// Encoding to PNG in memory means the code under test decodes real image data, just as it does
// with the embedded resources.
juce::MemoryBlock encodePng (const juce::Image& image)
{
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

juce::Image solidImage (int width, int height, juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    image.clear (image.getBounds(), colour);
    return image;
}

/** Plain, easily told apart stand-ins for the three artwork images. They live for the
    whole run: the image cache finds decoded images again by their data's address. */
struct KnownImages
{
    juce::MemoryBlock background = encodePng (solidImage (98, 98, juce::Colour (0xff202830)));
    // These sizes match the main and input bodies at 980, so at full size both bodies are drawn
    // without scaling.
    juce::MemoryBlock centreBody = encodePng (solidImage (406, 409, juce::Colour (0xff1060a0)));
    juce::MemoryBlock smallBody = encodePng (solidImage (57, 58, juce::Colour (0xffc02010)));
    // 29 is the text's length without its terminator.
    juce::MemoryBlock notAnImage { "this is not a PNG file at all", 29 };

    static const KnownImages& get()
    {
        // A function-local static is built on first use and lives until the program ends, so every
        // view handed out stays valid.
        static const KnownImages images;
        return images;
    }
};

PedalLayout::EncodedImage view (const juce::MemoryBlock& block)
{
    // A non-owning view: the block must outlive it, which get() ensures.
    return { block.getData(), static_cast<int> (block.getSize()) };
}

PedalLayout::ArtworkImages knownArtwork()
{
    const auto& known = KnownImages::get();
    return { view (known.background), view (known.centreBody), view (known.smallBody) };
}

juce::Image decode (const PedalLayout::EncodedImage& encoded)
{
    // Bytes that fail to decode give an invalid image, which draw then skips. That is how one
    // broken resource removes only its own layer.
    return juce::ImageFileFormat::loadFrom (encoded.data, static_cast<size_t> (encoded.size));
}

/** The artwork as it must come out, written from the pixel table rather than from the
    layout constants: background, centre body, two glows, two small bodies. */
juce::Image expectedArtwork (const ArtworkGeometry& geometry, const PedalLayout::ArtworkImages& images)
{
    juce::Image image (juce::Image::ARGB, geometry.width, geometry.height, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    // High quality is the resampling that paintArtwork is expected to use, so both images match.
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);

    auto draw = [&g] (const juce::Image& source, juce::Rectangle<float> area)
    {
        if (source.isValid())
            g.drawImage (source, area, juce::RectanglePlacement::stretchToFit);
    };

    // The layer order matters because later layers cover earlier ones. The small bodies come last,
    // so they sit over their glows.
    draw (decode (images.background), { 0.0f, 0.0f, static_cast<float> (geometry.width), static_cast<float> (geometry.height) });
    draw (decode (images.centreBody), geometry.mainBody.toFloat());

    for (const auto& glowRect : { geometry.inputGlow, geometry.outputGlow })
    {
        juce::Path ellipse;
        ellipse.addEllipse (glowRect.toFloat());
        // Each glow is a zero-offset drop shadow of the ellipse inside a small body.
        juce::DropShadow (juce::Colour (0x99fce1b3), geometry.glowRadius, {}).drawForPath (g, ellipse);
    }

    // drawImage uses the current colour's opacity, so an opaque white draws the bodies fully
    // opaque whatever the glow left set.
    g.setColour (juce::Colours::white);
    draw (decode (images.smallBody), geometry.inputBody.toFloat());
    draw (decode (images.smallBody), geometry.outputBody.toFloat());
    return image;
}

juce::Image paintedArtwork (const ArtworkGeometry& geometry, const PedalLayout::ArtworkImages& images)
{
    juce::Image image (juce::Image::ARGB, geometry.width, geometry.height, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    PedalLayout::paintArtwork (g, geometry.width, geometry.height, images);
    return image;
}

/** Number of pixels that differ, and the first one, for a readable failure. */
testing::AssertionResult samePixels (const juce::Image& actual, const juce::Image& expected)
{
    int differing = 0;
    juce::String first;

    // Walks the expected image's size. Every caller passes two images of the same size.
    for (int y = 0; y < expected.getHeight(); ++y)
        for (int x = 0; x < expected.getWidth(); ++x)
            if (actual.getPixelAt (x, y) != expected.getPixelAt (x, y))
                if (differing++ == 0)
                    first << "(" << x << ", " << y << "): " << actual.getPixelAt (x, y).toDisplayString (true)
                          << " instead of " << expected.getPixelAt (x, y).toDisplayString (true);

    if (differing == 0)
        return testing::AssertionSuccess();

    return testing::AssertionFailure() << differing << " pixels differ, first at " << first;
}

class ArtworkGeometryTest : public testing::TestWithParam<ArtworkGeometry>
{
};

TEST_P (ArtworkGeometryTest, LayoutRectanglesAndGlowRadiusMatchThePixelTable)
{
    const auto& expected = GetParam();
    const auto w = expected.width;
    const auto h = expected.height;

    EXPECT_EQ (PedalLayout::scaled (PedalLayout::mainBody, w, h), expected.mainBody);
    EXPECT_EQ (PedalLayout::scaled (PedalLayout::inputBody, w, h), expected.inputBody);
    EXPECT_EQ (PedalLayout::scaled (PedalLayout::outputBody, w, h), expected.outputBody);
    // The glows are the body rectangles shrunk by 5 on each side before scaling, e.g. 57 → 47 wide
    // at 980.
    EXPECT_EQ (PedalLayout::scaled (PedalLayout::inputBody.reduced (5.0f), w, h), expected.inputGlow);
    EXPECT_EQ (PedalLayout::scaled (PedalLayout::outputBody.reduced (5.0f), w, h), expected.outputGlow);
    EXPECT_EQ (PedalLayout::glowRadius (w), expected.glowRadius);
}

TEST_P (ArtworkGeometryTest, PaintsEachLayerIntoItsPixelRectangle)
{
    const auto& geometry = GetParam();
    EXPECT_TRUE (samePixels (paintedArtwork (geometry, knownArtwork()), expectedArtwork (geometry, knownArtwork())));
}

TEST_P (ArtworkGeometryTest, PaintsTheEmbeddedArtworkTheSameWay)
{
    const auto& geometry = GetParam();
    juce::Image painted (juce::Image::ARGB, geometry.width, geometry.height, true, juce::SoftwareImageType());
    {
        juce::Graphics g (painted);
        // The overload without images paints the embedded artwork that embeddedArtworkImages
        // returns.
        PedalLayout::paintArtwork (g, geometry.width, geometry.height);
    }

    EXPECT_TRUE (samePixels (painted, expectedArtwork (geometry, PedalLayout::embeddedArtworkImages())));
}

INSTANTIATE_TEST_SUITE_P (AreaSizes, ArtworkGeometryTest, testing::ValuesIn (geometries));

TEST (PedalLayoutScaling, HalvesRoundToTheEvenPixel)
{
    // 309.5 -> 310, 304.5 -> 304, 143.5 -> 144: each value rounded on its own.
    EXPECT_EQ (PedalLayout::scaled ({ 309.5f, 304.5f, 143.5f, 10.0f }, 980, 980), IntRect (310, 304, 144, 10));
    // The width comes from the scaled edges, not from rounding the right edge.
    EXPECT_EQ (PedalLayout::scaled (PedalLayout::engage, 490, 490), IntRect (219, 372, 52, 33));
}

TEST (PedalLayoutArtwork, SmallBodiesAreOpaqueOverTheirGlows)
{
    // The 980 row, where the small body image is drawn at its own size.
    const ArtworkGeometry& geometry = geometries[0];
    const auto painted = paintedArtwork (geometry, knownArtwork());
    const auto bodyColour = juce::Colour (0xffc02010);

    EXPECT_EQ (painted.getPixelAt (geometry.inputBody.getCentreX(), geometry.inputBody.getCentreY()), bodyColour);
    EXPECT_EQ (painted.getPixelAt (geometry.outputBody.getX(), geometry.outputBody.getBottom() - 1), bodyColour);

    // Just outside a body the warm glow lifts the dark background.
    const auto beside = painted.getPixelAt (geometry.inputBody.getX() - 1, geometry.inputBody.getCentreY());
    // The background's red is 0x20, so the glow must raise it by more than 4. Red must also rise
    // more than blue does over its 0x30.
    EXPECT_GT (beside.getRed(), 0x20 + 4);
    EXPECT_GT (beside.getRed() - 0x20, beside.getBlue() - 0x30) << "the glow is warm";
}

TEST (PedalLayoutArtwork, RestoresTheCallersColourAndResamplingQuality)
{
    const auto& geometry = geometries[0];
    juce::Image image (juce::Image::ARGB, geometry.width, geometry.height, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    // A half-transparent colour and low quality differ from what paintArtwork sets, so a missing
    // restore would show up.
    const auto callersColour = juce::Colour (0x8000ff00);
    g.setColour (callersColour);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);

    PedalLayout::paintArtwork (g, geometry.width, geometry.height, knownArtwork());

    // The colour: a fill now blends the caller's half-transparent green over the background.
    g.fillRect (0, 0, 4, 4);
    const auto background = juce::Colour (0xff202830);
    const auto filled = image.getPixelAt (1, 1);
    const auto expected = background.overlaidWith (callersColour);
    EXPECT_NEAR (filled.getGreen(), expected.getGreen(), 1);
    EXPECT_NEAR (filled.getRed(), expected.getRed(), 1);

    // The quality: nearest-neighbour scaling of a black/white pair leaves no greys.
    g.setColour (juce::Colours::white);
    juce::Image pair (juce::Image::ARGB, 2, 1, true, juce::SoftwareImageType());
    pair.setPixelAt (0, 0, juce::Colours::black);
    pair.setPixelAt (1, 0, juce::Colours::white);
    // With nearest-neighbour scaling, each source pixel becomes 20 solid columns. Any
    // interpolation would produce greys at the seam.
    g.drawImage (pair, juce::Rectangle<float> (0.0f, 10.0f, 40.0f, 4.0f), juce::RectanglePlacement::stretchToFit);

    for (int x = 0; x < 40; ++x)
    {
        const auto level = image.getPixelAt (x, 12).getRed();
        EXPECT_TRUE (level == 0 || level == 255) << "grey " << static_cast<int> (level) << " at x " << x;
    }
}

/** One resource at a time fails to decode: only its own layer goes missing. */
class UndecodableArtworkTest : public testing::TestWithParam<int>
{
};

TEST_P (UndecodableArtworkTest, LeavesOnlyThatImageOut)
{
    auto images = knownArtwork();
    const auto broken = view (KnownImages::get().notAnImage);
    // The index order matches the names used for the test names below.
    PedalLayout::EncodedImage* slots[] = { &images.background, &images.centreBody, &images.smallBody };
    *slots[GetParam()] = broken;

    // Checked at full size and at half size, so scaled layers are covered too.
    for (const auto& geometry : { geometries[0], geometries[2] })
        EXPECT_TRUE (samePixels (paintedArtwork (geometry, images), expectedArtwork (geometry, images)));
}

std::string imageName (const testing::TestParamInfo<int>& param)
{
    // Turns parameter 0..2 into a readable test-name suffix.
    const char* names[] = { "Background", "CentreBody", "SmallBody" };
    return names[param.param];
}

INSTANTIATE_TEST_SUITE_P (EachImage, UndecodableArtworkTest, testing::Values (0, 1, 2), imageName);

TEST (PedalLayoutArtwork, WithNoImagesOnlyTheGlowsAreDrawn)
{
    const auto broken = view (KnownImages::get().notAnImage);
    const PedalLayout::ArtworkImages nothing { broken, broken, broken };
    const auto painted = paintedArtwork (geometries[0], nothing);

    // No background is drawn, so the corner stays transparent.
    EXPECT_EQ (painted.getPixelAt (5, 5).getAlpha(), 0);
    // This point lies inside the main body's rectangle, which stays transparent without its image.
    EXPECT_EQ (painted.getPixelAt (490, 504).getAlpha(), 0);
    // Just left of the input glow ellipse, but within the shadow radius, so only the glow reaches
    // it.
    EXPECT_GT (painted.getPixelAt (315, 124).getAlpha(), 0);
    EXPECT_TRUE (samePixels (painted, expectedArtwork (geometries[0], nothing)));
}
} // namespace
