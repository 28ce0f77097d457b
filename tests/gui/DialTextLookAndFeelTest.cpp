/*
 * Tests for how DialTextLookAndFeel draws a label: each test paints a 120 x 40 "HI" label into a
 * transparent ARGB image and uses findInk to measure where near-white text pixels or exact shadow
 * pixels land. The fixture attaches the look and feel in its constructor, so every paint goes
 * through its drawLabel, and detaches it in its destructor. Properties on the label ("baseline",
 * "shadowDistance") are set or removed between paints to steer the drawing.
 */
#include <gtest/gtest.h>

#include "DialTextLookAndFeel.h"

#include <limits>
#include <optional>

namespace
{
/** Where a colour was drawn, in image pixels. */
struct Ink
{
    // The bounds start at these extremes so that the first matching pixel sets all four; if
    // nothing matches, pixels stays 0 and the bounds keep these values.
    int left = std::numeric_limits<int>::max();
    int right = std::numeric_limits<int>::min();
    int top = std::numeric_limits<int>::max();
    int bottom = std::numeric_limits<int>::min();
    int pixels = 0;

    // right is an inclusive index, hence the +1: ink from x = 10 to 19 spans ten pixels and
    // centres at (10 + 19 + 1) / 2 = 15.
    float centreX() const { return static_cast<float> (left + right + 1) / 2.0f; }
};

template <typename Predicate>
Ink findInk (const juce::Image& image, Predicate matches)
{
    Ink ink;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (matches (image.getPixelAt (x, y)))
            {
                ink.left = juce::jmin (ink.left, x);
                ink.right = juce::jmax (ink.right, x);
                ink.top = juce::jmin (ink.top, y);
                ink.bottom = juce::jmax (ink.bottom, y);
                ++ink.pixels;
            }
    return ink;
}

// Shadow pixels must have exactly alpha 0xBA, so a shadow pixel blended with anti-aliased text
// does not count as shadow.
bool isText (juce::Colour c) { return c.getAlpha() > 200 && c.getBrightness() > 0.9f; }
bool isShadow (juce::Colour c) { return c.getAlpha() == 0xBA && c.getBrightness() < 0.01f; }

class DialText : public testing::Test
{
protected:
    DialText()
    {
        // Set before any paint, so both paintEntireComponent and drawUnclipped go through this
        // look and feel.
        label.setLookAndFeel (&lookAndFeel);
        label.setFont (juce::Font (juce::FontOptions (30.0f)));
        label.setText ("HI", juce::dontSendNotification);
        label.setBounds (0, 0, 120, 40);
    }

    ~DialText() override { label.setLookAndFeel (nullptr); }

    /** Paints the label through its own paint(), clipped to it like on screen. */
    juce::Image paintLabel()
    {
        // The image starts fully transparent, so any pixel with alpha above 0 was drawn by the
        // label.
        juce::Image image (juce::Image::ARGB, label.getWidth(), label.getHeight(), true);
        juce::Graphics g (image);
        label.paintEntireComponent (g, false);
        return image;
    }

    /** Draws the label's text into a wider image, the label starting at x = margin, unclipped. */
    juce::Image drawUnclipped (int margin)
    {
        juce::Image image (juce::Image::ARGB, label.getWidth() + 2 * margin, label.getHeight(), true);
        juce::Graphics g (image);
        // Moves the label right by margin, so text overhanging its left edge still lands inside
        // the image.
        g.setOrigin ({ margin, 0 });
        lookAndFeel.drawLabel (g, label);
        return image;
    }

    DialTextLookAndFeel lookAndFeel;
    juce::Label label;
};
} // namespace

TEST_F (DialText, BaselineDefaultsToFourFifthsOfTheHeight)
{
    // "HI" has no descender: its ink ends on the baseline.
    EXPECT_EQ (findInk (paintLabel(), isText).bottom, 31); // 0.8 x 40 = 32

    // A baseline of 20 puts the bottom of "HI" on row 19, the row just above it.
    label.getProperties().set ("baseline", 20.0);
    EXPECT_EQ (findInk (paintLabel(), isText).bottom, 19);

    label.getProperties().remove ("baseline");
    label.setSize (120, 30);
    EXPECT_EQ (findInk (paintLabel(), isText).bottom, 23); // 0.8 x 30 = 24
}

TEST_F (DialText, HardShadowOnlyForAPositiveDistance)
{
    struct Case
    {
        std::optional<double> distance;
        bool shadow;
    };
    // A missing value, zero, a negative value and NaN must all draw no shadow; only a positive
    // distance draws one.
    const Case cases[] = { { std::nullopt, false }, { 0.0, false }, { -3.0, false },
                           { std::numeric_limits<double>::quiet_NaN(), false }, { 4.0, true } };

    for (const auto& c : cases)
    {
        // value_or (-999) gives the missing-distance case a readable label in the trace.
        SCOPED_TRACE (c.distance.value_or (-999.0));
        // Removed first, so the previous case's distance does not carry over into this one.
        label.getProperties().remove ("shadowDistance");
        if (c.distance)
            label.getProperties().set ("shadowDistance", *c.distance);

        const auto image = paintLabel();
        const auto text = findInk (image, isText);
        const auto shadow = findInk (image, isShadow);
        ASSERT_GT (text.pixels, 0);

        if (! c.shadow)
        {
            EXPECT_EQ (shadow.pixels, 0);
            continue;
        }

        // The same outline, unblurred, straight below: its lowest rows show under the text.
        EXPECT_GT (shadow.pixels, 0);
        // A distance of 4 puts the shadow's lowest row exactly 4 rows below the text's lowest row.
        EXPECT_EQ (shadow.bottom, text.bottom + 4);
        EXPECT_NEAR (shadow.left, text.left, 1);
        EXPECT_NEAR (shadow.right, text.right, 1);
    }
}

TEST_F (DialText, EmptyTextIsLeftToTheStandardLabel)
{
    label.getProperties().set ("shadowDistance", 4.0);
    label.setText ({}, juce::dontSendNotification);
    // Even with a shadow distance set, empty text draws nothing at all.
    EXPECT_EQ (findInk (paintLabel(), [] (juce::Colour c) { return c.getAlpha() > 0; }).pixels, 0);
}

TEST_F (DialText, LongTextIsNeverShortenedAndOverhangsEvenly)
{
    constexpr int margin = 200;
    label.setText ("OOOOOOOOOO", juce::dontSendNotification);
    const auto ink = findInk (drawUnclipped (margin), isText);

    EXPECT_LT (ink.left, margin);
    EXPECT_GT (ink.right, margin + label.getWidth());
    // The label's centre lies at 200 + 120 / 2 = 260 in the wider image.
    EXPECT_NEAR (ink.centreX(), static_cast<float> (margin + label.getWidth() / 2), 1.5f);
    // A second draw must match the first pixel count, so the drawing does not depend on earlier
    // draws.
    EXPECT_EQ (ink.pixels, findInk (drawUnclipped (margin), isText).pixels);
}

TEST_F (DialText, WhitespaceCountsInTheCentring)
{
    const auto plain = findInk (drawUnclipped (0), isText);
    label.setText ("HI  ", juce::dontSendNotification);
    const auto trailing = findInk (drawUnclipped (0), isText);
    label.setText ("  HI", juce::dontSendNotification);
    const auto leading = findInk (drawUnclipped (0), isText);

    const auto twoSpaces = juce::GlyphArrangement::getStringWidth (label.getFont(), "  ");
    ASSERT_GT (twoSpaces, 4.0f);
    // Trailing spaces are centred along with the text, so they move the ink left by half their
    // width; leading spaces move it right by the same amount.
    EXPECT_NEAR (plain.centreX() - trailing.centreX(), twoSpaces / 2.0f, 1.5f);
    EXPECT_NEAR (leading.centreX() - plain.centreX(), twoSpaces / 2.0f, 1.5f);
}

TEST_F (DialText, JustificationAndBorderDoNotMoveTheText)
{
    label.getProperties().set ("shadowDistance", 3.0);
    const auto reference = paintLabel();

    label.setJustificationType (juce::Justification::topLeft);
    // BorderSize takes top, left, bottom, right: 10 at the top and 30 at the left.
    label.setBorderSize ({ 10, 30, 0, 0 });
    const auto moved = paintLabel();

    for (int y = 0; y < reference.getHeight(); ++y)
        for (int x = 0; x < reference.getWidth(); ++x)
            ASSERT_EQ (reference.getPixelAt (x, y).getARGB(), moved.getPixelAt (x, y).getARGB()) << x << ", " << y;
}

TEST_F (DialText, TextTakesTheLabelsOwnColour)
{
    label.setColour (juce::Label::textColourId, juce::Colours::red);
    const auto ink = findInk (paintLabel(), [] (juce::Colour c) { return c.getAlpha() > 200 && c.getRed() > 200 && c.getGreen() < 50; });
    EXPECT_GT (ink.pixels, 0);
}
