#include "LevelMeter.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <limits>

#if ! JUCE_MODAL_LOOPS_PERMITTED && (JUCE_LINUX || JUCE_BSD || JUCE_WINDOWS)
// The plug-in builds without modal loops, so MessageManager::runDispatchLoopUntil is
// compiled out; the tests pump JUCE's own queue the way that function does.
namespace juce::detail
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce::detail
 #define KELMOR_CAN_PUMP_MESSAGES 1
#elif JUCE_MODAL_LOOPS_PERMITTED
 #define KELMOR_CAN_PUMP_MESSAGES 1
#else
 #define KELMOR_CAN_PUMP_MESSAGES 0
#endif

namespace
{
juce::Image render (juce::Component& component)
{
    juce::Image image (juce::Image::ARGB, component.getWidth(), component.getHeight(), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    component.paintEntireComponent (g, false);
    return image;
}

/** Height of the white bar in pixels, partial rows counted by their brightness. */
float barHeight (const juce::Image& image, int column)
{
    auto height = 0.0f;

    for (int y = 0; y < image.getHeight(); ++y)
        height += static_cast<float> (image.getPixelAt (column, y).getRed()) / 255.0f;

    return height;
}

struct MeterCase
{
    float levelDb;
    float expectedBar;
};

class MeterBarTest : public testing::TestWithParam<MeterCase>
{
};

TEST_P (MeterBarTest, BarHeightFollowsTheLevelOnAThirtyFourPixelMeter)
{
    Gui::HorizontalMeter meter;
    meter.setBounds (0, 0, 4, 34);
    meter.level = GetParam().levelDb;
    const auto image = render (meter);

    for (int x = 0; x < 4; ++x)
        EXPECT_NEAR (barHeight (image, x), GetParam().expectedBar, 0.01f) << "column " << x;

    // The bar grows from the bottom on a black field.
    EXPECT_EQ (image.getPixelAt (0, 0), GetParam().expectedBar >= 34.0f ? juce::Colours::white : juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (3, 33), GetParam().expectedBar >= 1.0f ? juce::Colours::white : juce::Colours::black);
}

INSTANTIATE_TEST_SUITE_P (Levels, MeterBarTest,
                          testing::Values (MeterCase { -60.0f, 0.0f }, MeterCase { 0.0f, 60.0f * 34.0f / 66.0f },
                                           MeterCase { 6.0f, 34.0f }, MeterCase { 20.0f, 34.0f },
                                           MeterCase { -100.0f, 0.0f }, MeterCase { -27.0f, 17.0f }));

TEST (LevelMeter, StartsEmptyAtMinusSixty)
{
    Gui::HorizontalMeter meter;
    EXPECT_EQ (meter.level, -60.0f);
    Gui::clipIndicator lamp;
    EXPECT_FALSE (lamp.latched);
}

TEST (ClipLamp, LightsAtZeroDecibelsAndAbove)
{
    struct Case
    {
        float levelDb;
        bool lights;
    };

    for (const auto& c : { Case { 0.0f, true }, Case { 12.0f, true }, Case { -0.001f, false }, Case { -100.0f, false },
                           Case { std::numeric_limits<float>::quiet_NaN(), false } })
    {
        Gui::clipIndicator lamp;
        lamp.setClip (c.levelDb);
        EXPECT_EQ (lamp.latched, c.lights) << c.levelDb;
    }
}

TEST (ClipLamp, LowerReadingsKeepALitLampLit)
{
    Gui::clipIndicator lamp;
    lamp.setClip (0.0f);
    lamp.setClip (-20.0f);
    lamp.setClip (std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE (lamp.latched);
}

TEST (ClipLamp, PaintsRedOrBlackOnlyInItsTopTwentyPixels)
{
    Gui::clipIndicator lamp;
    lamp.setBounds (0, 0, 4, 30);

    auto image = render (lamp);
    EXPECT_EQ (image.getPixelAt (2, 0), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (2, 19), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (2, 20).getAlpha(), 0);

    lamp.setClip (3.0f);
    image = render (lamp);
    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (3, 19), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (3, 20).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (0, 29).getAlpha(), 0);

    lamp.setBounds (0, 0, 4, 5);
    image = render (lamp);
    EXPECT_EQ (image.getPixelAt (1, 4), juce::Colours::red);
}

juce::MouseEvent pressOn (juce::Component& component)
{
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> position { 1.0f, 1.0f };
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &component,
             &component,
             now,
             position,
             now,
             1,
             false };
}

TEST (ClipLamp, AClickClearsALitLampAndLeavesADarkOneDark)
{
    Gui::clipIndicator lamp;
    lamp.setBounds (0, 0, 4, 5);

    lamp.mouseDown (pressOn (lamp));
    EXPECT_FALSE (lamp.latched);

    lamp.setClip (0.5f);
    lamp.mouseDown (pressOn (lamp));
    EXPECT_FALSE (lamp.latched);
    EXPECT_EQ (render (lamp).getPixelAt (0, 0), juce::Colours::black);
}

/** Runs the message loop (timers included) until `ms` after `start`. */
void runLoopUntil ([[maybe_unused]] juce::uint32 start, [[maybe_unused]] juce::uint32 ms)
{
#if JUCE_MODAL_LOOPS_PERMITTED
    const auto now = juce::Time::getMillisecondCounter();
    if (now < start + ms)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (static_cast<int> (start + ms - now));
#elif KELMOR_CAN_PUMP_MESSAGES
    while (juce::Time::getMillisecondCounter() < start + ms)
        if (! juce::detail::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
#endif
}

// One five-second timeline covers every timed rule of the lamp: a single reading holds
// the lamp for 5000 ms; a release scheduled before a click still clears a lamp that was
// lit again in between; a release whose lamp is gone does nothing.
TEST (ClipLamp, ReleasesFiveSecondsAfterEachClippingReading)
{
    if (! KELMOR_CAN_PUMP_MESSAGES)
        GTEST_SKIP() << "no way to run the message loop in this build";

    const auto start = juce::Time::getMillisecondCounter();

    Gui::clipIndicator heldLamp;        // one clipping reading, then only lower ones
    Gui::clipIndicator clickedLamp;     // clicked dark, lit again before its first release
    auto deletedLamp = std::make_unique<Gui::clipIndicator>();

    heldLamp.setClip (0.0f);
    clickedLamp.setClip (0.0f);
    deletedLamp->setClip (1.0f);
    clickedLamp.mouseDown (pressOn (clickedLamp));
    EXPECT_FALSE (clickedLamp.latched);
    deletedLamp.reset();

    runLoopUntil (start, 3000);
    clickedLamp.setClip (0.0f); // its own release falls at about 8000 ms
    for (int i = 0; i < 10; ++i)
        heldLamp.setClip (-3.0f);

    runLoopUntil (start, 4500);
    EXPECT_TRUE (heldLamp.latched);
    EXPECT_TRUE (clickedLamp.latched);

    // Generous slack after 5000 ms for a loaded machine.
    runLoopUntil (start, 6200);
    EXPECT_FALSE (heldLamp.latched);
    EXPECT_FALSE (clickedLamp.latched) << "the release scheduled before the click clears the lamp";
}
} // namespace
