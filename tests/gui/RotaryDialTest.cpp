/*
 * Checks a rotary dial control: the text it writes into its labels, its arc and glow geometry and
 * painting, how its artwork turns with the value, and how clicks, drags, wheel steps and
 * double-clicks become user-change and reset callbacks. Helpers build PNG artwork with a red spot
 * above the centre, paint the dial onto a cleared image, and find the spot's angle by averaging
 * its red pixels, so rotation can be measured from pixels. DialFixture wires two labels and
 * records each onUserValueChange and onReset call as a string in events, which the mouse tests
 * compare in order. The mouse fixture starts every test at 0.5 with events cleared, and drives the
 * dial through a headless window.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CustomRotarySlider.h"
#include "HeadlessDesktop.h"
#include "PedalLayout.h"

#include <cmath>
#include <functional>
#include <vector>

namespace
{
constexpr double pi = juce::MathConstants<double>::pi;

/** A dial artwork of size x size: transparent, with one red spot straight above the centre,
    so that the drawn spot shows which way the dial points. */
juce::MemoryBlock pointerArtwork (int size)
{
    // Created cleared, so the spot is the only opaque part of the artwork.
    juce::Image image (juce::Image::ARGB, size, size, true);
    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::red);
        const auto centre = static_cast<float> (size) / 2.0f;
        // The spot is a 10 × 10 circle centred horizontally with its top 10 pixels down, so its
        // centre is at (size / 2, 15); for size 100 that is 35 pixels straight above the centre.
        g.fillEllipse (centre - 5.0f, 10.0f, 10.0f, 10.0f);
    }
    juce::MemoryOutputStream png;
    // Encoded as PNG because the dial is built from raw image bytes and their length, as
    // DialFixture passes them.
    juce::PNGImageFormat().writeImageToStream (image, png);
    return png.getMemoryBlock();
}

juce::Image paintDial (CustomRotarySlider& dial)
{
    juce::Image image (juce::Image::ARGB, dial.getWidth(), dial.getHeight(), true);
    juce::Graphics g (image);
    // Drawn onto a cleared image of the dial's size, so any pixel the dial leaves alone keeps
    // alpha 0, which countOpaquePixels and spotAngle rely on.
    dial.paintEntireComponent (g, false);
    return image;
}

/** The angle, clockwise from 12 o'clock, at which the red spot of pointerArtwork was drawn. */
double spotAngle (const juce::Image& image)
{
    double sumX = 0.0, sumY = 0.0, count = 0.0;
    // Only mostly opaque, strongly red, low-green pixels count, so the spot's faint anti-aliased
    // rim and pixels of other colours stay out of the centroid.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (const auto c = image.getPixelAt (x, y); c.getAlpha() > 200 && c.getRed() > 200 && c.getGreen() < 60)
            {
                // Pixel centres are used, so a spot symmetric about a point has its centroid
                // exactly at that point.
                sumX += x + 0.5;
                sumY += y + 0.5;
                count += 1.0;
            }

    // With no matching pixel, the division below gives NaN; this expectation turns that into a
    // reported failure.
    EXPECT_GT (count, 0.0) << "the artwork's spot was not drawn";
    const auto centre = image.getWidth() / 2.0;
    // Screen y grows downwards, so it is flipped; atan2 of (dx, dy) is then 0 at 12 o'clock and
    // grows clockwise: a spot straight right of centre gives atan2 (r, 0) = pi / 2. Both axes use
    // the width's centre, so the image must be square.
    return std::atan2 (sumX / count - centre, centre - sumY / count);
}

int countOpaquePixels (const juce::Image& image)
{
    int count = 0;
    // Any non-zero alpha counts, so even a faint glow pixel makes the total non-zero.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
    return count;
}

/** A dial as the panel sets it up: labels, a 0..1 range, Alt-click and double-click return to 0. */
struct DialFixture
{
    // The defaults give a dial with no artwork; other tests pass PNG bytes, or bytes that are not
    // an image.
    explicit DialFixture (const void* imageData = nullptr, int imageSize = 0)
        : dial (imageData, imageSize, &primary, &secondary)
    {
        dial.paramId = "reverse mix";
        dial.setRange (0.0, 1.0, 0.0);
        // The last argument makes a single click with Alt held return to 0, besides the
        // double-click; the mouse tests check both paths and that other modifier sets do not
        // trigger it.
        dial.setDoubleClickReturnValue (true, 0.0, juce::ModifierKeys::altModifier);
        // 100 × 100 puts the centre at (50, 50), which the mouse fixture clicks and the pixel
        // checks measure from.
        dial.setBounds (0, 0, 100, 100);
        dial.onReset = [this] { events.push_back ("reset"); };
        dial.onUserValueChange = [this] (double previous, double current)
        {
            // Values are formatted to three decimals, so 0.5 becomes "0.500"; the tests build
            // their expected strings the same way.
            events.push_back ("user " + juce::String (previous, 3).toStdString() + " -> " + juce::String (current, 3).toStdString());
        };
    }

    juce::Label primary;
    juce::Label secondary;
    CustomRotarySlider dial;
    std::vector<std::string> events;
};
} // namespace

//==============================================================================
TEST (RotaryDial, MixDialShowsTitleAndPercentage)
{
    struct Case
    {
        double value;
        const char* text;
    };
    // Below half a percent reads "OFF"; anything audible reads at least 1%.
    const Case cases[] = { { 0.0, "OFF" }, { 0.0004, "OFF" }, { 0.0005, "1%" }, { 0.001, "1%" }, { 0.5, "50%" }, { 1.0, "100%" } };

    DialFixture f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        f.dial.setValue (0.5, juce::sendNotificationSync); // make every case a real change
        f.dial.setValue (c.value, juce::sendNotificationSync);
        // The first label keeps the same title at every value of this parameter; only the second
        // carries the percentage.
        EXPECT_EQ (f.primary.getText(), "KELMOR");
        EXPECT_EQ (f.secondary.getText(), c.text);
    }
}

TEST (RotaryDial, OtherDialsShowDecibelsInTheFirstLabelOnly)
{
    struct Case
    {
        const char* paramId;
        double value;
        const char* text;
    };
    const Case cases[] = { { "input gain", -12.0, "-12.0 dB" }, { "input gain", 0.0, "0.0 dB" }, { "output gain", 12.0, "12.0 dB" },
                           // A dial not yet bound to a parameter falls back to the dB form.
                           { "", 3.25, "3.2 dB" } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.paramId);
        juce::Label primary, secondary;
        secondary.setText ("untouched", juce::dontSendNotification);
        CustomRotarySlider dial (nullptr, 0, &primary, &secondary);
        dial.paramId = c.paramId;
        dial.setRange (-20.0, 20.0, 0.0);
        // A value other than the target is set first without notification, 1.0 when the target is
        // 0.0, so the next call is a real change that updates the label.
        dial.setValue (c.value == 0.0 ? 1.0 : 0.0, juce::dontSendNotification);
        dial.setValue (c.value, juce::sendNotificationSync);
        EXPECT_EQ (primary.getText(), c.text);
        // The dB form goes only to the first label; the second keeps the text it was given.
        EXPECT_EQ (secondary.getText(), "untouched");
    }

    // A gain dial has no second label at all.
    juce::Label only;
    // A null second label is accepted, and the value still reaches the first.
    CustomRotarySlider gainDial (nullptr, 0, &only, nullptr);
    gainDial.paramId = "input gain";
    gainDial.setRange (-12.0, 12.0, 0.1);
    gainDial.setValue (-12.0, juce::sendNotificationSync);
    EXPECT_EQ (only.getText(), "-12.0 dB");
}

//==============================================================================
TEST (RotaryDial, ArcGeometryFollowsTheDialSize)
{
    struct Case
    {
        int width, height;
        bool small;
        float margin, innerWidth, innerHeight, radius, thickness;
        int layers;
        float step;
    };
    // The expected values fit these rules: margin = 0.093 × the smaller side (55 gives 5.115);
    // each inner size = that side less two margins; radius = half the smaller inner size; glow
    // thickness = 0.45 × radius for a small dial and 0.18 × radius for a large one; layerStep =
    // thickness / layers (10.073 / 8 = 1.2592).
    const Case cases[] = {
        { 55, 55, true, 5.115f, 44.77f, 44.77f, 22.385f, 10.073f, 8, 1.2592f },
        { 496, 500, false, 46.128f, 403.744f, 407.744f, 201.872f, 36.337f, 18, 2.0187f }, // 30 layers, capped
        { 28, 28, true, 2.604f, 22.792f, 22.792f, 11.396f, 5.128f, 5, 1.0257f },          // 4 layers, raised
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.width << " x " << c.height);
        const auto g = DialArcGeometry::forDial (c.width, c.height, c.small);
        EXPECT_NEAR (g.margin, c.margin, 1.0e-3f);
        EXPECT_NEAR (g.innerWidth, c.innerWidth, 1.0e-3f);
        EXPECT_NEAR (g.innerHeight, c.innerHeight, 1.0e-3f);
        EXPECT_NEAR (g.radius, c.radius, 1.0e-3f);
        EXPECT_NEAR (g.glowThickness, c.thickness, 1.0e-3f);
        EXPECT_EQ (g.layers, c.layers);
        EXPECT_NEAR (g.layerStep, c.step, 1.0e-3f);
        EXPECT_EQ (g.innerBounds(), (juce::Rectangle<float> { g.margin, g.margin, g.innerWidth, g.innerHeight }));
    }
}

TEST (RotaryDial, GlowFadesTowardsTheTipsAndOutwards)
{
    const auto g = DialArcGeometry::forDial (496, 500, false);
    ASSERT_EQ (g.layers, 18);

    // Here the arc runs from -2 to 1, with 0.14-rad tips at alpha 0.4. The body starts 0.14 in
    // from each end (-1.86 to 0.86) at full alpha. Each tip is cut into four 0.035-rad quarters.
    const auto pieces = dialGlowPieces (-2.0f, 1.0f, 0.14f, 0.4f);
    // Body first, then each quarter pair from the tips inwards, alpha rising in equal steps.
    EXPECT_FLOAT_EQ (pieces[0].fromAngle, -1.86f);
    EXPECT_FLOAT_EQ (pieces[0].toAngle, 0.86f);
    EXPECT_FLOAT_EQ (pieces[0].alpha, 0.4f);
    // Alpha factors for the quarters from the tip inwards: 1/8, 3/8, 5/8, 7/8, the midpoints of
    // four equal steps.
    const float factors[] = { 0.125f, 0.375f, 0.625f, 0.875f };
    for (int quarter = 0; quarter < 4; ++quarter)
    {
        // The layout is the body at index 0, then quarter q of the start tip at 1 + 2q and its
        // end-tip partner at 2 + 2q, nine pieces in all.
        const auto& start = pieces[static_cast<size_t> (1 + 2 * quarter)];
        const auto& end = pieces[static_cast<size_t> (2 + 2 * quarter)];
        EXPECT_NEAR (start.fromAngle, -2.0f + 0.035f * static_cast<float> (quarter), 1.0e-6f);
        EXPECT_NEAR (start.toAngle, -2.0f + 0.035f * static_cast<float> (quarter + 1), 1.0e-6f);
        EXPECT_NEAR (end.toAngle, 1.0f - 0.035f * static_cast<float> (quarter), 1.0e-6f);
        EXPECT_NEAR (end.fromAngle, 1.0f - 0.035f * static_cast<float> (quarter + 1), 1.0e-6f);
        EXPECT_FLOAT_EQ (start.alpha, factors[quarter] * 0.4f);
        EXPECT_FLOAT_EQ (end.alpha, factors[quarter] * 0.4f);
    }

    // Next to last ring: the faintest tips fall under the visibility floor, the next ones not.
    EXPECT_NEAR (g.layerAlpha (16), 0.00786f, 1.0e-5f);
    // The expected ring alphas fit 0.6 × ((17 − i) / 18)^1.5, so ring 16 gives about 0.00786. Its
    // outermost quarters, at 1/8 of that (about 0.00098), are not drawn. The next quarters, at 3/8
    // (about 0.0029), are drawn, so the visibility floor lies between the two.
    const auto faint = dialGlowPieces (-2.0f, 1.0f, 0.14f, g.layerAlpha (16));
    EXPECT_FALSE (faint[1].isDrawn());
    EXPECT_FALSE (faint[2].isDrawn());
    EXPECT_TRUE (faint[3].isDrawn());
    EXPECT_TRUE (faint[0].isDrawn());
    EXPECT_FLOAT_EQ (g.layerAlpha (17), 0.0f);
    EXPECT_FLOAT_EQ (g.layerAlpha (0), 0.6f * std::pow (17.0f / 18.0f, 1.5f));

    // Pieces of no length are skipped however bright.
    EXPECT_FALSE (dialGlowPieces (0.0f, 0.1f, 0.14f, 0.5f)[0].isDrawn());
}

TEST (RotaryDial, DrawsNoArcAtItsMinimum)
{
    DialFixture f; // no artwork: only the arcs could draw
    f.dial.setValue (0.0, juce::dontSendNotification);
    // At the range's minimum with no artwork, not a single pixel may be touched, glow included.
    EXPECT_EQ (countOpaquePixels (paintDial (f.dial)), 0);

    f.dial.isSmallDial = true; // a ring 4 pixels wide on this 100-pixel dial
    f.dial.setValue (0.75, juce::dontSendNotification);
    const auto image = paintDial (f.dial);
    EXPECT_GT (countOpaquePixels (image), 0);

    // At three quarters the solid arc runs from 7:30 through 12 o'clock, between 0.9 R and R.
    const auto g = DialArcGeometry::forDial (100, 100, true);
    // The solid ring spans 0.9 R to R inside the margin, so its middle lies 0.05 R below the top
    // margin; the pixel above the centre at that depth must have exactly the arc colour.
    const auto ringMiddle = juce::roundToInt (g.margin + 0.05f * g.radius);
    EXPECT_EQ (image.getPixelAt (50, ringMiddle).getARGB(), PedalLayout::dialArc.getARGB());
    // 99 − ringMiddle puts the same ring depth against the right and bottom edges of the 100-pixel
    // image.
    EXPECT_EQ (image.getPixelAt (99 - ringMiddle, 50).getAlpha(), 0); // 3 o'clock: past the end
    EXPECT_EQ (image.getPixelAt (50, 99 - ringMiddle).getAlpha(), 0); // 6 o'clock: outside the travel
    EXPECT_EQ (image.getPixelAt (50, 50).getAlpha(), 0);

    // The glow lies just outside the arc, fainter than it.
    const auto glow = image.getPixelAt (50, juce::roundToInt (g.margin - 2.0f));
    // Two pixels outside the margin, beyond the solid ring: some glow there, but never fully
    // opaque.
    EXPECT_GT (glow.getAlpha(), 0);
    EXPECT_LT (glow.getAlpha(), 255);
}

TEST (RotaryDial, ArtworkTurnsWithTheValue)
{
    const auto png = pointerArtwork (100);
    DialFixture f (png.getData(), static_cast<int> (png.getSize()));

    struct Case
    {
        double value;
        double angle;
    };
    // The expected angles give a travel of 270 degrees centred on 12 o'clock. The minimum points
    // 135 degrees anticlockwise (-0.75 pi) and the maximum 135 degrees clockwise. A value of 0.25
    // lies halfway between the minimum and the top, at -0.375 pi.
    const Case cases[] = { { 0.0, -0.75 * pi }, { 0.5, 0.0 }, { 1.0, 0.75 * pi }, { 0.25, -0.375 * pi } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        f.dial.setValue (c.value, juce::dontSendNotification);
        EXPECT_NEAR (spotAngle (paintDial (f.dial)), c.angle, 0.05);
    }

    // Artwork of another size is stretched onto the dial: the spot stays on the dial's axis.
    const auto smallPng = pointerArtwork (50);
    CustomRotarySlider stretched (smallPng.getData(), static_cast<int> (smallPng.getSize()), nullptr, nullptr);
    stretched.setRange (0.0, 1.0, 0.0);
    stretched.setValue (0.5, juce::dontSendNotification);
    // If the 50-pixel artwork were drawn unscaled at the corner, its spot would sit at (25, 15),
    // left of and above the centre (50, 50), giving about atan2 (-25, 35) ≈ -0.62 instead of 0.
    stretched.setBounds (0, 0, 100, 100);
    EXPECT_NEAR (spotAngle (paintDial (stretched)), 0.0, 0.05);
}

TEST (RotaryDial, UndecodableArtworkLeavesOnlyTheArcs)
{
    const char junk[] = "not an image";
    DialFixture f (junk, static_cast<int> (sizeof (junk)));
    f.dial.setValue (0.0, juce::dontSendNotification);
    // Bytes that do not decode leave no artwork, so at the minimum nothing is painted, as with no
    // artwork at all.
    EXPECT_EQ (countOpaquePixels (paintDial (f.dial)), 0);
}

//==============================================================================
class RotaryDialMouse : public testing::Test
{
protected:
    RotaryDialMouse()
    {
        // Every mouse test starts from 0.5, and events are cleared so each test sees only what its
        // own gestures produce.
        f.dial.setValue (0.5, juce::sendNotificationSync);
        f.events.clear();
    }

    DialFixture f;
    // Declared after f so that the dial exists before the window holding it, and the mouse after
    // the window it drives; members are built in declaration order.
    headless::Window window { f.dial };
    headless::Mouse mouse { window };
    const juce::Point<float> centre { 50.0f, 50.0f };
    const juce::ModifierKeys alt { juce::ModifierKeys::altModifier };
};

TEST_F (RotaryDialMouse, AltClickReturnsToZeroAsAUserChangeThenReportsTheReset)
{
    mouse.click (centre, alt);
    EXPECT_EQ (f.dial.getValue(), 0.0);
    EXPECT_THAT (f.events, testing::ElementsAre ("user 0.500 -> 0.000", "reset"));
    EXPECT_EQ (f.secondary.getText(), "OFF");

    // Already at zero: nothing changes, but the reset is still reported.
    f.events.clear();
    mouse.pause();
    mouse.click (centre, alt);
    // onReset fires even though the value does not change, while no user change is reported.
    EXPECT_THAT (f.events, testing::ElementsAre ("reset"));
}

TEST_F (RotaryDialMouse, ClicksWithOtherModifiersDoNotReset)
{
    // No modifiers, Alt+Shift and Alt+Ctrl: only Alt on its own returns to 0, so none of these may
    // change the value or report anything.
    const juce::ModifierKeys cases[] = { {}, juce::ModifierKeys (juce::ModifierKeys::altModifier | juce::ModifierKeys::shiftModifier),
                                         juce::ModifierKeys (juce::ModifierKeys::altModifier | juce::ModifierKeys::ctrlModifier) };
    for (const auto& keys : cases)
    {
        SCOPED_TRACE (keys.getRawFlags());
        mouse.pause();
        mouse.click (centre, keys);
        EXPECT_EQ (f.dial.getValue(), 0.5);
        EXPECT_TRUE (f.events.empty());
    }
}

TEST_F (RotaryDialMouse, DraggingReportsEachUserChange)
{
    mouse.press (centre);
    // Dragging 20 pixels up from the centre must raise the value above 0.5.
    mouse.drag (centre.translated (0.0f, -20.0f));
    mouse.release (centre.translated (0.0f, -20.0f));

    ASSERT_FALSE (f.events.empty());
    EXPECT_GT (f.dial.getValue(), 0.5);
    EXPECT_EQ (f.events.back(), "user 0.500 -> " + juce::String (f.dial.getValue(), 3).toStdString());
}

TEST_F (RotaryDialMouse, DoubleClickResetsAfterTheButtonIsUp)
{
    mouse.click (centre);
    mouse.click (centre);
    EXPECT_EQ (f.dial.getValue(), 0.0);
    // The framework reports the double-click after the release: not a user change, but a reset.
    EXPECT_THAT (f.events, testing::ElementsAre ("reset"));

    f.events.clear();
    mouse.pause();
    // The dial is already at 0, yet a second double-click still reports a reset.
    mouse.click (centre);
    mouse.click (centre);
    EXPECT_THAT (f.events, testing::ElementsAre ("reset"));
}

TEST_F (RotaryDialMouse, NoResetWhenDisabledOrWithoutDoubleClickReturn)
{
    struct Case
    {
        const char* name;
        std::function<void (CustomRotarySlider&)> setUp;
    };
    // Each case must block both the double-click and the Alt-click return. setUp runs on the
    // shared dial, so the second case re-enables it before switching the return off.
    const Case cases[] = { { "disabled", [] (CustomRotarySlider& d) { d.setEnabled (false); } },
                           { "return off", [] (CustomRotarySlider& d) { d.setEnabled (true); d.setDoubleClickReturnValue (false, 0.0); } } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.setUp (f.dial);
        mouse.pause();
        mouse.click (centre);
        mouse.click (centre);
        mouse.pause();
        mouse.click (centre, alt);
        // The dial stays at the fixture's 0.5, since neither gesture takes effect.
        EXPECT_EQ (f.dial.getValue(), 0.5);
        EXPECT_TRUE (f.events.empty());
    }
}

TEST_F (RotaryDialMouse, WheelStepsAreUserChanges)
{
    // Each wheel step is reported with the value before it as its start, so the second report
    // begins where the first ended.
    mouse.wheel (centre, 0.1f);
    const auto afterUp = f.dial.getValue();
    mouse.wheel (centre, -0.2f);
    const auto afterDown = f.dial.getValue();

    EXPECT_GT (afterUp, 0.5);
    EXPECT_LT (afterDown, afterUp);
    EXPECT_THAT (f.events, testing::ElementsAre ("user 0.500 -> " + juce::String (afterUp, 3).toStdString(),
                                                 "user " + juce::String (afterUp, 3).toStdString() + " -> " + juce::String (afterDown, 3).toStdString()));

    // The wheel is over: a change from elsewhere is not the user's.
    f.events.clear();
    f.dial.setValue (0.9, juce::sendNotificationSync);
    EXPECT_TRUE (f.events.empty());
    EXPECT_EQ (f.secondary.getText(), "90%");
}

TEST_F (RotaryDialMouse, ChangesFromElsewhereUpdateLabelsOnly)
{
    // A notifying setValue from code updates the label but fires no user-change callback.
    f.dial.setValue (0.25, juce::sendNotificationSync);
    EXPECT_TRUE (f.events.empty());
    EXPECT_EQ (f.secondary.getText(), "25%");

    // lastValue followed the automation: the next user change starts from there.
    mouse.wheel (centre, 0.1f);
    ASSERT_EQ (f.events.size(), 1u);
    // rfind at position 0 checks the prefix: the report starts from 0.250, the value set from
    // outside, not 0.500.
    EXPECT_EQ (f.events[0].rfind ("user 0.250 -> ", 0), 0u) << f.events[0];
}
