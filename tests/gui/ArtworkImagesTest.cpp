#include "BinaryData.h"
#include "PedalLayout.h"

#include <gtest/gtest.h>

#include <juce_graphics/juce_graphics.h>

#include <cmath>

// What the widgets painted over the artwork need from it: caps that leave the value arcs
// free, dark beds for the warm arcs and the white text, a pointer at 12 o'clock and a
// footswitch lamp that is plainly lit or dark.
namespace
{
juce::Image embedded (const char* data, int size)
{
    return juce::ImageFileFormat::loadFrom (data, static_cast<size_t> (size));
}

float luminance (juce::Colour c)
{
    return 0.2126f * c.getRed() + 0.7152f * c.getGreen() + 0.0722f * c.getBlue();
}

struct RingStats
{
    float meanLuminance = 0.0f;
    int minAlpha = 255;
    int maxAlpha = 0;
    int pixels = 0;
};

/** Pixels whose centres lie between two radii from `centre`. */
RingStats ringStats (const juce::Image& image, juce::Point<float> centre, float inner, float outer)
{
    RingStats stats;
    auto sum = 0.0f;

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto r = centre.getDistanceFrom ({ static_cast<float> (x) + 0.5f, static_cast<float> (y) + 0.5f });

            if (r < inner || r > outer)
                continue;

            const auto pixel = image.getPixelAt (x, y);
            sum += luminance (pixel);
            stats.minAlpha = juce::jmin (stats.minAlpha, static_cast<int> (pixel.getAlpha()));
            stats.maxAlpha = juce::jmax (stats.maxAlpha, static_cast<int> (pixel.getAlpha()));
            ++stats.pixels;
        }
    }

    stats.meanLuminance = stats.pixels > 0 ? sum / static_cast<float> (stats.pixels) : 0.0f;
    return stats;
}

float meanLuminance (const juce::Image& image, juce::Rectangle<int> area)
{
    auto sum = 0.0f;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            sum += luminance (image.getPixelAt (x, y));

    return sum / static_cast<float> (area.getWidth() * area.getHeight());
}

struct CapCase
{
    const char* name;
    const char* data;
    int size;
    float arcInnerProportion; // where the solid arc starts, as a share of the dial's width
};

void PrintTo (const CapCase& c, std::ostream* os)
{
    *os << c.name;
}

class DialCapTest : public testing::TestWithParam<CapCase>
{
};

TEST_P (DialCapTest, IsTransparentWhereTheValueArcsArePainted)
{
    const auto cap = embedded (GetParam().data, GetParam().size);
    ASSERT_TRUE (cap.isValid());
    const auto w = static_cast<float> (cap.getWidth());
    const juce::Point<float> centre { w * 0.5f, static_cast<float> (cap.getHeight()) * 0.5f };

    // The arc's inner edge: the inner rectangle's half width times the inner proportion.
    const auto arcInner = GetParam().arcInnerProportion * (w - 2.0f * 0.093f * w) * 0.5f;
    const auto outside = ringStats (cap, centre, arcInner, 2.0f * w);
    ASSERT_GT (outside.pixels, 0);
    EXPECT_EQ (outside.maxAlpha, 0);

    // ... and opaque well inside it, so the arcs do not show through the cap.
    EXPECT_EQ (ringStats (cap, centre, 0.0f, arcInner * 0.9f).minAlpha, 255);
}

TEST_P (DialCapTest, PointsToTwelveOClock)
{
    const auto cap = embedded (GetParam().data, GetParam().size);
    const auto half = static_cast<float> (cap.getWidth()) * 0.5f;
    const auto r = half * 0.6f;
    const juce::Point<float> centre { half, static_cast<float> (cap.getHeight()) * 0.5f };

    const auto at = [&cap, centre, r] (float angle)
    {
        const auto p = centre.getPointOnCircumference (r, angle);
        return luminance (cap.getPixelAt (static_cast<int> (p.x), static_cast<int> (p.y)));
    };

    const auto pi = juce::MathConstants<float>::pi;
    EXPECT_GT (at (0.0f), 180.0f);

    for (const auto angle : { 0.5f * pi, pi, 1.5f * pi })
        EXPECT_LT (at (angle), 110.0f) << angle;
}

INSTANTIATE_TEST_SUITE_P (Caps, DialCapTest,
                          testing::Values (CapCase { "big", BinaryData::buttonbigdial_png, BinaryData::buttonbigdial_pngSize, 0.96f },
                                           CapCase { "small", BinaryData::rotarydial_png, BinaryData::rotarydial_pngSize, 0.9f }),
                          [] (const testing::TestParamInfo<CapCase>& param) { return std::string (param.param.name); });

TEST (ArtworkImages, BigCapIsCalmAndMidDarkUnderTheTitleAndValue)
{
    const auto cap = embedded (BinaryData::buttonbigdial_png, BinaryData::buttonbigdial_pngSize);
    // The title and value labels over the dial, in the cap's own pixels.
    const auto textArea = (PedalLayout::title.getUnion (PedalLayout::value) - PedalLayout::mainControl.getPosition())
                              .toNearestInt();
    const auto mean = meanLuminance (cap, textArea);
    EXPECT_GT (mean, 25.0f);
    EXPECT_LT (mean, 100.0f);

    auto spread = 0.0f;
    for (int y = textArea.getY(); y < textArea.getBottom(); ++y)
        for (int x = textArea.getX(); x < textArea.getRight(); ++x)
            spread = juce::jmax (spread, std::abs (luminance (cap.getPixelAt (x, y)) - mean));
    EXPECT_LT (spread, 40.0f) << "nothing busy behind the text";
}

TEST (ArtworkImages, WarmArcsAndWhiteTextSitOnDarkGround)
{
    // Small dials: the solid arc (radii 20.1 to 22.4 of a 55-pixel dial) falls on the body.
    const auto body = embedded (BinaryData::rotary_png, BinaryData::rotary_pngSize);
    const auto smallBed = ringStats (body, { 28.5f, 28.5f }, 20.2f, 22.3f);
    EXPECT_EQ (smallBed.minAlpha, 255);
    EXPECT_LT (smallBed.meanLuminance, 80.0f);

    // Centre dial: its arc (radii 194 to 202) falls on the panel around the body.
    const auto panel = embedded (BinaryData::background_png, BinaryData::background_pngSize);
    EXPECT_LT (ringStats (panel, { 490.0f, 504.0f }, 194.0f, 202.0f).meanLuminance, 60.0f);

    // The gain value labels print white text.
    EXPECT_LT (meanLuminance (panel, PedalLayout::inputValue.toNearestInt()), 100.0f);
    EXPECT_LT (meanLuminance (panel, PedalLayout::outputValue.toNearestInt()), 100.0f);
}

TEST (ArtworkImages, FootswitchLampIsLitOnlyWhileEngaged)
{
    const auto engaged = embedded (BinaryData::buttonbypassoff_png, BinaryData::buttonbypassoff_pngSize);
    const auto bypassed = embedded (BinaryData::buttonbypasson_png, BinaryData::buttonbypasson_pngSize);
    const juce::Point<float> lamp { 52.5f, 32.5f };

    EXPECT_GT (ringStats (engaged, lamp, 21.5f, 24.5f).meanLuminance, 150.0f);
    EXPECT_LT (ringStats (bypassed, lamp, 21.5f, 24.5f).meanLuminance, 80.0f);
}

TEST (ArtworkImages, HoverStatesDifferFromTheirRestingStates)
{
    const auto differ = [] (const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return true;
        return false;
    };

    EXPECT_TRUE (differ (embedded (BinaryData::resize_png, BinaryData::resize_pngSize),
                         embedded (BinaryData::resizehover_png, BinaryData::resizehover_pngSize)));
    EXPECT_TRUE (differ (embedded (BinaryData::settingsgear_png, BinaryData::settingsgear_pngSize),
                         embedded (BinaryData::settingsgearhover_png, BinaryData::settingsgearhover_pngSize)));
    EXPECT_TRUE (differ (embedded (BinaryData::tuner_png, BinaryData::tuner_pngSize),
                         embedded (BinaryData::tunerhover_png, BinaryData::tunerhover_pngSize)));
}
} // namespace
