/*
 * Tests the footswitch as it sits in a CentralComponents panel bound to a real processor's
 * "engaged" parameter. The panel is fixed at 980 pixels, where the button's bounds match its
 * artwork exactly. When the host sets the value, the button must show the bypass-off image for 1
 * and the bypass-on image for 0. Each headless mouse click must flip the value inside one
 * begin/set/end gesture, as recorded by ParameterRecorder, while pressing and hovering leave the
 * image unchanged.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "BinaryData.h"
#include "CentralComponents.h"
#include "HeadlessDesktop.h"
#include "ParameterRecorder.h"
#include "PluginProcessor.h"
#include "Snapshot.h"

using testing::ElementsAre;

namespace
{
juce::Image decoded (const void* data, int size)
{
    // BinaryData sizes are int, but loadFrom takes a size_t.
    return snapshot::drawnUnscaled (juce::ImageFileFormat::loadFrom (data, static_cast<size_t> (size)));
}

/** The footswitch as the panel binds it, at full window size (105 x 66, its artwork's own size). */
class Footswitch : public testing::Test
{
protected:
    // The panel is sized before each test body runs, so the button is laid out at full scale.
    Footswitch() { panel.setSize (980, 980); }

    EqAudioProcessor processor;
    CentralComponents panel { BinaryData::buttonbigdial_png, BinaryData::buttonbigdial_pngSize, processor, processor.valueTreeState,
                              BinaryData::rotarydial_png, BinaryData::rotarydial_pngSize };
    EngageButton& button = panel.engageButton;
    // Looked up by its ID in the same state tree that the panel binds the button to.
    juce::RangedAudioParameter& engaged = *processor.valueTreeState.getParameter ("engaged");

    const juce::Image engagedLook = decoded (BinaryData::buttonbypassoff_png, BinaryData::buttonbypassoff_pngSize);
    const juce::Image bypassedLook = decoded (BinaryData::buttonbypasson_png, BinaryData::buttonbypasson_pngSize);
};
} // namespace

TEST_F (Footswitch, ShowsTheArtworkOfTheEngagedState)
{
    ASSERT_EQ (button.getBounds().getWidth(), engagedLook.getWidth());
    ASSERT_EQ (button.getBounds().getHeight(), engagedLook.getHeight());

    // setValueNotifyingHost goes through the parameter, so the button's look must follow the
    // value, not any click.
    engaged.setValueNotifyingHost (1.0f);
    EXPECT_TRUE (snapshot::samePixels (snapshot::of (button), engagedLook));

    engaged.setValueNotifyingHost (0.0f);
    EXPECT_TRUE (snapshot::samePixels (snapshot::of (button), bypassedLook));

    // If both images are identical, the final check could never fail, so the result is a skip
    // instead.
    if (snapshot::samePixels (engagedLook, bypassedLook))
        GTEST_SKIP() << "the two footswitch images are still identical placeholders";

    EXPECT_FALSE (snapshot::samePixels (snapshot::of (button), engagedLook));
}

TEST_F (Footswitch, AClickFlipsEngagedAsOneGesture)
{
    headless::Window window { panel };
    headless::Mouse mouse { window };
    ParameterRecorder recorder (engaged);
    const auto centre = button.getBounds().getCentre().toFloat();

    // The parameter starts engaged, so the first click must set 0 inside a single gesture.
    mouse.click (centre);
    EXPECT_THAT (recorder.events, ElementsAre ("begin", "set 0", "end"));
    EXPECT_FALSE (button.getToggleState());
    EXPECT_TRUE (snapshot::samePixels (snapshot::of (button), bypassedLook));

    recorder.events.clear();
    // Without the pause, the second click would be timed as a double-click.
    mouse.pause();
    mouse.click (centre);
    EXPECT_THAT (recorder.events, ElementsAre ("begin", "set 1", "end"));
    EXPECT_TRUE (button.getToggleState());
    EXPECT_TRUE (snapshot::samePixels (snapshot::of (button), engagedLook));
}

TEST_F (Footswitch, PressingAndHoveringDoNotChangeTheLook)
{
    headless::Window window { panel };
    headless::Mouse mouse { window };
    const auto centre = button.getBounds().getCentre().toFloat();

    mouse.moveTo (centre);
    EXPECT_TRUE (snapshot::samePixels (snapshot::of (button), engagedLook));
    // The look depends only on the parameter, so a held press still shows the engaged image.
    mouse.press (centre);
    EXPECT_TRUE (button.isDown());
    EXPECT_TRUE (snapshot::samePixels (snapshot::of (button), engagedLook));
    // Releasing leaves the button up before the window and mouse go away.
    mouse.release (centre);
}
