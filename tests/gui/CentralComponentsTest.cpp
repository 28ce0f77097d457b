/*
 * Drives the central panel against a real processor: its layout, text styling and child order at
 * three sizes, its first texts, and how it follows and writes the four parameters. The Panel
 * fixture builds the processor, the panel and a recorder of events on the engaged parameter, in
 * that order. PanelOnDesktop adds a headless window and mouse so presses, drags, clicks and wheel
 * turns reach the panel as mouse input. Several tests check when the mix dial may move engaged, in
 * one begin, set, end gesture, and when it must not. Presses just beside a gain dial reach that
 * dial, and teardown must leave nothing bound.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "BinaryData.h"
#include "CentralComponents.h"
#include "HeadlessDesktop.h"
#include "ParameterRecorder.h"
#include "PluginProcessor.h"
#include "Snapshot.h"

#include <memory>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// Every test builds the panel from the same two embedded dial images, the big cap and the small
// rotary one, so layout and hit tests see the same artwork.
std::unique_ptr<CentralComponents> makePanel (EqAudioProcessor& processor)
{
    return std::make_unique<CentralComponents> (BinaryData::buttonbigdial_png, BinaryData::buttonbigdial_pngSize, processor,
                                                processor.valueTreeState, BinaryData::rotarydial_png, BinaryData::rotarydial_pngSize);
}

/** Sets a parameter as the host's automation would: in its own units, outside any gesture. */
void automate (EqAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.valueTreeState.getParameter (id);
    // convertTo0to1 maps a value in the parameter's own units, such as -3 dB, to the normalised
    // value the setter takes.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

float valueOf (EqAudioProcessor& processor, const char* id)
{
    // Reads the raw atomic value, already in the parameter's units, so tests compare against 0.62
    // or 6 dB directly.
    return processor.valueTreeState.getRawParameterValue (id)->load();
}

juce::Point<float> centreOf (const juce::Component& c) { return c.getBounds().getCentre().toFloat(); }

/** A point on the mix dial's ring, away from the texts over its middle. */
juce::Point<float> onMixDial (const CentralComponents& panel)
{
    const auto b = panel.mixDial.getBounds();
    // At 980 the mix bounds {242, 254, 496, 500} give (490, 254 + 500 / 6) = (490, 337). That
    // point is above the title, which starts at y 455.
    return juce::Point<int> (b.getCentreX(), b.getY() + b.getHeight() / 6).toFloat();
}

class Panel : public testing::Test
{
protected:
    Panel()
    {
        // 980 is the size the layout cases treat as scale 1.0.
        panel->setSize (980, 980);
    }

    // Declared first so it is built before and destroyed after the panel and recorder, which both
    // refer to it.
    EqAudioProcessor processor;
    std::unique_ptr<CentralComponents> panel = makePanel (processor);
    // Built after the panel, so attaching the panel's controls is not among its events.
    ParameterRecorder engaged { *processor.valueTreeState.getParameter (ParamIDs::engaged) };
};

/** A panel on the headless desktop, to be pressed and turned with the mouse. */
class PanelOnDesktop : public Panel
{
protected:
    // The window and mouse come after the base members, so the panel they wrap already exists and
    // outlives them.
    headless::Window window { *panel };
    headless::Mouse mouse { window };
    // Alt-click resets a dial to its default, one of the two reset gestures tested below.
    const juce::ModifierKeys alt { juce::ModifierKeys::altModifier };
};
} // namespace

//==============================================================================
TEST_F (Panel, LaysOutEveryControlByTheScalingRule)
{
    using R = juce::Rectangle<int>;
    struct Case
    {
        int size;
        R mix, engage, title, value, inputDial, inputLabel, outputDial, outputLabel;
    };
    // 735 and 490 are 0.75 and 0.5 of 980, and most bounds shrink in step: the mix width goes 496,
    // 372, 248.
    const Case cases[] = {
        { 980, { 242, 254, 496, 500 }, { 438, 745, 105, 66 }, { 392, 455, 196, 64 }, { 392, 518, 196, 40 }, { 316, 97, 55, 55 }, { 309, 151, 69, 30 }, { 614, 97, 55, 55 }, { 607, 151, 69, 30 } },
        { 735, { 182, 190, 372, 375 }, { 328, 559, 79, 50 }, { 294, 341, 147, 48 }, { 294, 388, 147, 30 }, { 237, 73, 41, 41 }, { 232, 113, 52, 22 }, { 460, 73, 41, 41 }, { 455, 113, 52, 22 } },
        { 490, { 121, 127, 248, 250 }, { 219, 372, 52, 33 }, { 196, 228, 98, 32 }, { 196, 259, 98, 20 }, { 158, 48, 28, 28 }, { 154, 76, 34, 15 }, { 307, 48, 28, 28 }, { 304, 76, 34, 15 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.size);
        // Resizing alone must lay out every control, with no separate call.
        panel->setSize (c.size, c.size);
        EXPECT_EQ (panel->mixDial.getBounds(), c.mix);
        EXPECT_EQ (panel->engageButton.getBounds(), c.engage);
        EXPECT_EQ (panel->titleLabel.getBounds(), c.title);
        EXPECT_EQ (panel->valueLabel.getBounds(), c.value);
        EXPECT_EQ (panel->inputGainDial.getBounds(), c.inputDial);
        EXPECT_EQ (panel->inputValueLabel.getBounds(), c.inputLabel);
        EXPECT_EQ (panel->outputGainDial.getBounds(), c.outputDial);
        EXPECT_EQ (panel->outputValueLabel.getBounds(), c.outputLabel);
    }
}

TEST_F (Panel, StylesTheMixTextsByWidthAndTheGainTextsByScale)
{
    struct Case
    {
        int size;
        double scale;
        float titleHeight, valueHeight;
        double titleBaseline, valueBaseline, shadow;
        float gainHeight;
    };
    const Case cases[] = {
        { 980, 1.0, 47.3f, 29.2f, 52.2, 28.6, 4.0, 15.0f },
        { 735, 0.75, 35.475f, 21.9f, 39.4, 21.95, 3.0, 11.25f },
        { 490, 0.5, 23.65f, 14.6f, 25.6, 14.3, 2.0, 7.5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.size);
        // The scale is set before resizing because the gain texts take their size from the scale,
        // not from the width.
        panel->editorScale = c.scale;
        panel->setSize (c.size, c.size);
        panel->resized(); // as the editor does after a scale change, even at an unchanged size

        const auto& title = panel->titleLabel;
        const auto& value = panel->valueLabel;
        // The mix texts follow the width: 47.3 at 980, 47.3 * 0.75 = 35.475 at 735 and 23.65 at
        // 490, while the shadow is 4 times the scale.
        EXPECT_NEAR (title.getFont().getHeight(), c.titleHeight, 1.0e-4f);
        EXPECT_NEAR (title.getFont().getHorizontalScale(), 0.9f, 1.0e-6f);
        EXPECT_NEAR (value.getFont().getHeight(), c.valueHeight, 1.0e-4f);
        EXPECT_NEAR (value.getFont().getHorizontalScale(), 0.94f, 1.0e-6f);
        EXPECT_EQ (title.getFont().getTypefaceName(), "Impact");
        // Baselines and shadow distance travel to the painter as component properties, so they are
        // read back from there.
        EXPECT_NEAR (static_cast<double> (title.getProperties()["baseline"]), c.titleBaseline, 0.06);
        EXPECT_NEAR (static_cast<double> (value.getProperties()["baseline"]), c.valueBaseline, 0.06);
        EXPECT_NEAR (static_cast<double> (title.getProperties()["shadowDistance"]), c.shadow, 1.0e-6);
        EXPECT_NEAR (static_cast<double> (value.getProperties()["shadowDistance"]), c.shadow, 1.0e-6);
        EXPECT_FLOAT_EQ (panel->inputValueLabel.getFont().getHeight(), c.gainHeight);
        EXPECT_FLOAT_EQ (panel->outputValueLabel.getFont().getHeight(), c.gainHeight);
    }

    // The gain texts follow the scale, not the width.
    panel->editorScale = 0.5;
    panel->setSize (980, 980);
    panel->resized();
    // The expected height is 15 * 0.5, although the width is the full 980.
    EXPECT_FLOAT_EQ (panel->inputValueLabel.getFont().getHeight(), 7.5f);
}

TEST_F (Panel, KeepsItsChildrenInOneBackToFrontOrder)
{
    // Going 490 to 735 and then 735 again checks that growing, and relaying out at an unchanged
    // size, keep the order.
    for (int size : { 980, 490, 735, 735 })
    {
        SCOPED_TRACE (size);
        panel->setSize (size, size);
        panel->resized();
        // The title and value labels are front-most, yet presses on them must reach the mix dial,
        // as a later test checks.
        EXPECT_THAT (snapshot::childOrder (*panel),
                     ElementsAre (&panel->outputValueLabel, &panel->inputValueLabel, &panel->mixDial, &panel->inputGainDial,
                                  &panel->outputGainDial, &panel->engageButton, &panel->titleLabel, &panel->valueLabel));
    }
}

TEST_F (Panel, EveryLabelShowsTextFromTheStart)
{
    // The labels show text before any parameter changes; a mix of zero reads "OFF".
    EXPECT_EQ (panel->titleLabel.getText(), "KELMOR");
    EXPECT_EQ (panel->valueLabel.getText(), "OFF");
    EXPECT_EQ (panel->inputValueLabel.getText(), "0.0 dB");
    EXPECT_EQ (panel->outputValueLabel.getText(), "0.0 dB");
    // Only the two mix texts use the dial text look-and-feel; the gain labels keep their own.
    EXPECT_EQ (&panel->titleLabel.getLookAndFeel(), &panel->dialTextLookAndFeel);
    EXPECT_EQ (&panel->valueLabel.getLookAndFeel(), &panel->dialTextLookAndFeel);
    EXPECT_NE (&panel->inputValueLabel.getLookAndFeel(), &panel->dialTextLookAndFeel);
}

TEST_F (Panel, ControlsFollowTheParameters)
{
    // Values are given in each parameter's units: a mix of 0.62 must read "62%".
    automate (processor, ParamIDs::reverseMix, 0.62f);
    automate (processor, ParamIDs::inputGain, -3.0f);
    automate (processor, ParamIDs::outputGain, 2.0f);
    automate (processor, ParamIDs::engaged, 0.0f);

    EXPECT_NEAR (panel->mixDial.getValue(), 0.62, 1.0e-6);
    EXPECT_EQ (panel->valueLabel.getText(), "62%");
    EXPECT_EQ (panel->inputValueLabel.getText(), "-3.0 dB");
    EXPECT_EQ (panel->outputValueLabel.getText(), "2.0 dB");
    EXPECT_FALSE (panel->engageButton.getToggleState());
}

//==============================================================================
TEST (PanelCouplings, FirstAttachmentUpdateAndHostAutomationLeaveEngagedAlone)
{
    EqAudioProcessor processor;
    // Engaged is turned off before the recorder exists, so only later changes are recorded.
    automate (processor, ParamIDs::engaged, 0.0f);
    automate (processor, ParamIDs::reverseMix, 0.4f);
    ParameterRecorder engaged (*processor.valueTreeState.getParameter (ParamIDs::engaged));

    // The panel's first sync with a nonzero mix must not switch the effect on by itself.
    auto panel = makePanel (processor);
    panel->setSize (980, 980);
    EXPECT_EQ (panel->valueLabel.getText(), "40%");

    // Automation of the mix, outside any user gesture, must also leave engaged alone.
    automate (processor, ParamIDs::reverseMix, 0.8f);
    EXPECT_EQ (panel->valueLabel.getText(), "80%");
    EXPECT_THAT (engaged.events, IsEmpty());
    EXPECT_EQ (valueOf (processor, ParamIDs::engaged), 0.0f);
}

TEST_F (PanelOnDesktop, TurningTheMixUpSwitchesTheEffectOnInOneGesture)
{
    automate (processor, ParamIDs::engaged, 0.0f);
    // Clears the event recorded by switching off, so only the dial's effect is checked.
    engaged.events.clear();

    const auto centre = onMixDial (*panel);
    // Dragging 30 pixels upward raises the mix from zero, which must switch engaged on in exactly
    // one gesture.
    mouse.press (centre);
    mouse.drag (centre.translated (0.0f, -10.0f));
    mouse.drag (centre.translated (0.0f, -30.0f));
    mouse.release (centre.translated (0.0f, -30.0f));

    EXPECT_GT (valueOf (processor, ParamIDs::reverseMix), 0.0f);
    EXPECT_THAT (engaged.events, ElementsAre ("begin", "set 1", "end"));
    EXPECT_TRUE (panel->engageButton.getToggleState());
}

TEST_F (PanelOnDesktop, TheWheelTurnsTheEffectOnToo)
{
    automate (processor, ParamIDs::engaged, 0.0f);
    engaged.events.clear();

    // A wheel turn up from zero counts as turning the mix up, like the drag.
    mouse.wheel (onMixDial (*panel), 0.1f);
    EXPECT_GT (valueOf (processor, ParamIDs::reverseMix), 0.0f);
    EXPECT_THAT (engaged.events, ElementsAre ("begin", "set 1", "end"));
}

TEST_F (PanelOnDesktop, OtherTurnsLeaveEngagedAlone)
{
    // Each action below is a case that must not touch engaged: wheel up while engaged, wheel down
    // while off, a press without movement, and a gain dial turned up.
    const auto centre = onMixDial (*panel);

    // Up while already engaged.
    mouse.wheel (centre, 0.2f);
    // Down while off.
    automate (processor, ParamIDs::engaged, 0.0f);
    engaged.events.clear();
    mouse.wheel (centre, -0.1f);
    // Held without moving while off.
    mouse.pause();
    mouse.press (centre);
    mouse.release (centre);
    // Gain dials up while off.
    mouse.wheel (centreOf (panel->inputGainDial), 0.2f);

    // Checks that the gain wheel really moved, so the empty event list is not simply because no
    // input arrived.
    EXPECT_GT (valueOf (processor, ParamIDs::inputGain), 0.0f);
    EXPECT_THAT (engaged.events, IsEmpty());
    EXPECT_EQ (valueOf (processor, ParamIDs::engaged), 0.0f);
}

TEST_F (PanelOnDesktop, ResettingTheMixSwitchesTheEffectOff)
{
    struct Case
    {
        const char* name;
        bool doubleClick;
    };
    // Double-click and Alt-click are both reset gestures and must behave the same.
    for (const auto& c : { Case { "double-click", true }, Case { "Alt-click", false } })
    {
        SCOPED_TRACE (c.name);
        automate (processor, ParamIDs::reverseMix, 0.5f);
        automate (processor, ParamIDs::engaged, 1.0f);
        // Clears the events from the setup automation above.
        engaged.events.clear();

        const auto centre = onMixDial (*panel);
        mouse.pause();
        if (c.doubleClick)
        {
            mouse.click (centre);
            mouse.click (centre);
        }
        else
        {
            mouse.click (centre, alt);
        }

        // Resetting a nonzero mix while engaged sets the mix to 0 and switches engaged off in one
        // gesture.
        EXPECT_EQ (valueOf (processor, ParamIDs::reverseMix), 0.0f);
        EXPECT_EQ (panel->valueLabel.getText(), "OFF");
        EXPECT_THAT (engaged.events, ElementsAre ("begin", "set 0", "end"));
        EXPECT_FALSE (panel->engageButton.getToggleState());

        // While off, a reset only returns the mix to zero.
        automate (processor, ParamIDs::reverseMix, 0.5f);
        engaged.events.clear();
        mouse.pause();
        mouse.click (centre, alt);
        EXPECT_EQ (valueOf (processor, ParamIDs::reverseMix), 0.0f);
        EXPECT_THAT (engaged.events, IsEmpty());
    }
}

TEST_F (PanelOnDesktop, GainDialsReturnToZeroDecibels)
{
    automate (processor, ParamIDs::inputGain, 6.0f);
    automate (processor, ParamIDs::outputGain, -6.0f);

    // One gain dial is reset by Alt-click and the other by double-click; both land on 0 dB, and
    // engaged stays untouched.
    mouse.click (centreOf (panel->inputGainDial), alt);
    mouse.pause();
    mouse.click (centreOf (panel->outputGainDial));
    mouse.click (centreOf (panel->outputGainDial));

    EXPECT_EQ (valueOf (processor, ParamIDs::inputGain), 0.0f);
    EXPECT_EQ (valueOf (processor, ParamIDs::outputGain), 0.0f);
    EXPECT_THAT (engaged.events, IsEmpty());
}

TEST_F (PanelOnDesktop, PressesJustOutsideAGainDialReachIt)
{
    struct Case
    {
        const char* side;
        int dx, dy;
    };
    for (auto* dial : { &panel->inputGainDial, &panel->outputGainDial })
    {
        // Each check resets the dial, so the gain is set to 6 dB again before every press.
        const auto id = dial == &panel->inputGainDial ? ParamIDs::inputGain : ParamIDs::outputGain;
        const auto b = dial->getBounds();
        const auto midX = b.getCentreX();
        const auto midY = b.getCentreY();

        // The n-th pixel outside each edge; below the dials lie their dB labels.
        const auto outside = [&] (const char* side, int n) -> juce::Point<int>
        {
            const juce::String s (side);
            if (s == "left")
                return { b.getX() - n, midY };
            // getRight() is one past the last column, so the first pixel outside is getRight() - 1
            // + 1.
            if (s == "right")
                return { b.getRight() - 1 + n, midY };
            return { midX, b.getY() - n };
        };

        for (auto* side : { "left", "right", "top" })
        {
            for (int n : { 1, 10, 11 })
            {
                SCOPED_TRACE (testing::Message() << id << ", " << side << ", " << n);
                automate (processor, id, 6.0f);
                const auto point = outside (side, n);
                // The panel itself, not a child, owns these pixels, so reaching the dial depends
                // on the panel forwarding the press.
                ASSERT_EQ (panel->getComponentAt (point), panel.get());

                mouse.pause();
                mouse.click (point.toFloat(), alt);
                // The forwarding margin is 10 pixels: at n = 10 the reset lands, and at n = 11 the
                // gain stays at 6 dB.
                EXPECT_EQ (valueOf (processor, id), n <= 10 ? 0.0f : 6.0f);
            }
        }
    }
}

TEST_F (PanelOnDesktop, PressesOnTheDecibelLabelStayThere)
{
    automate (processor, ParamIDs::inputGain, 6.0f);
    // Three pixels below the dial lies its dB label, which keeps the press instead of passing it
    // to the dial.
    const auto below = juce::Point<int> (panel->inputGainDial.getBounds().getCentreX(), panel->inputGainDial.getBottom() + 3);
    ASSERT_EQ (panel->getComponentAt (below), &panel->inputValueLabel);

    mouse.click (below.toFloat(), alt);
    EXPECT_EQ (valueOf (processor, ParamIDs::inputGain), 6.0f);
}

TEST_F (PanelOnDesktop, APressBesideAGainDialLeavesNoGestureOpen)
{
    ParameterRecorder inputGain (*processor.valueTreeState.getParameter (ParamIDs::inputGain));
    // Five pixels left of the dial is inside the 10-pixel forwarding margin.
    const auto point = juce::Point<int> (panel->inputGainDial.getX() - 5, panel->inputGainDial.getBounds().getCentreY()).toFloat();

    mouse.press (point);
    mouse.drag (point.translated (0.0f, -20.0f));
    mouse.release (point.translated (0.0f, -20.0f));

    // The forwarded press opens the dial's gesture; its release must close it, or a host in
    // touch mode would go on writing automation for the gain. Drags beside the dial do nothing.
    EXPECT_THAT (inputGain.events, ElementsAre ("begin", "end"));
    // The drag beside the dial left the gain at its default of 0 dB.
    EXPECT_EQ (valueOf (processor, ParamIDs::inputGain), 0.0f);
}

TEST_F (PanelOnDesktop, OnlyPressesAreForwarded)
{
    automate (processor, ParamIDs::inputGain, 6.0f);
    const auto point = juce::Point<float> (static_cast<float> (panel->inputGainDial.getX() - 5), panel->inputGainDial.getBounds().toFloat().getCentreY());

    // A single click without Alt only opens and closes a gesture. The second click would be a
    // double-click reset, and the wheel a turn, if they were forwarded.
    mouse.click (point);
    mouse.click (point); // a double-click beside the dial is not the dial's
    mouse.wheel (point, 0.3f);
    EXPECT_EQ (valueOf (processor, ParamIDs::inputGain), 6.0f);
}

//==============================================================================
TEST (PanelLifetime, ReleasesItsBindingsBeforeItsControls)
{
    EqAudioProcessor processor;
    std::vector<std::unique_ptr<ParameterRecorder>> recorders;
    // Recorders on all four parameters, so any event sent during teardown would show up.
    for (auto* id : { ParamIDs::reverseMix, ParamIDs::inputGain, ParamIDs::outputGain, ParamIDs::engaged })
        recorders.push_back (std::make_unique<ParameterRecorder> (*processor.valueTreeState.getParameter (id)));

    {
        auto panel = makePanel (processor);
        panel->setSize (735, 735);
        automate (processor, ParamIDs::reverseMix, 0.3f);
        // Clears the events from building and automating the panel, so only the destruction is
        // measured.
        for (auto& r : recorders)
            r->events.clear();
    }

    // Tearing the panel down tells the host nothing.
    for (auto& r : recorders)
        EXPECT_THAT (r->events, IsEmpty());

    // Nothing of the panel is still listening: host changes now reach no freed control
    // (AddressSanitizer builds turn a dangling attachment into a failure here).
    automate (processor, ParamIDs::reverseMix, 0.9f);
    automate (processor, ParamIDs::inputGain, 5.0f);
    automate (processor, ParamIDs::outputGain, -5.0f);
    // Reading engaged back shows automation still works after the panel is gone.
    automate (processor, ParamIDs::engaged, 0.0f);
    EXPECT_EQ (valueOf (processor, ParamIDs::engaged), 0.0f);

    // And a new panel binds afresh.
    auto next = makePanel (processor);
    // The new panel takes the values set after the old one was gone: a mix of 0.9 reads "90%", and
    // engaged at 0 leaves the button off.
    EXPECT_EQ (next->valueLabel.getText(), "90%");
    EXPECT_FALSE (next->engageButton.getToggleState());
}

TEST_F (PanelOnDesktop, PressesOnTheMixTextsReachTheDial)
{
    for (auto* label : { &panel->titleLabel, &panel->valueLabel })
    {
        SCOPED_TRACE (label == &panel->titleLabel ? "title" : "value");
        automate (processor, ParamIDs::reverseMix, 0.5f);
        automate (processor, ParamIDs::engaged, 1.0f);
        engaged.events.clear();

        const auto onText = centreOf (*label);
        // Hit testing at the label's centre returns the dial, so the label lets presses through to
        // the dial behind it.
        EXPECT_EQ (panel->getComponentAt (onText.toInt()), &panel->mixDial);

        mouse.pause();
        mouse.click (onText, alt);

        EXPECT_EQ (valueOf (processor, ParamIDs::reverseMix), 0.0f);
        // An Alt-click on either text resets the mix and switches engaged off, as on the dial
        // itself.
        EXPECT_THAT (engaged.events, ElementsAre ("begin", "set 0", "end"));
    }
}
