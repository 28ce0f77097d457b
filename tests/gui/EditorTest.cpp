/*
 * Tests the plug-in editor that the processor opens, driving it either by calling its handlers
 * directly or through a headless window and mouse. Each fixture test gets a new processor and the
 * editor it creates, so every test starts at the default 735-pixel, 0.75 scale. The resize tests
 * follow one scale value as the editor, its central components, the processor and the "size"
 * property of the value tree state all take it up. Other tests check the fixed layout tables, the
 * child order, the timer that copies published levels into the meters and lamps, and which areas
 * each tick repaints.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "BinaryData.h"
#include "HeadlessDesktop.h"
#include "PluginEditor.h"
#include "PluginProcessor.h"
#include "Snapshot.h"

#include <memory>

using testing::ElementsAre;

namespace
{
// Takes ownership of whatever createEditor returns. If that is some other editor type, the
// dynamic_cast yields null, which the first test's ASSERT_NE reports.
std::unique_ptr<EqAudioProcessorEditor> openEditor (EqAudioProcessor& processor)
{
    return std::unique_ptr<EqAudioProcessorEditor> (dynamic_cast<EqAudioProcessorEditor*> (processor.createEditor()));
}

// The editor's scale as persisted in the processor's state tree. A void var means no size has been
// stored yet, which IgnoresOtherButtons relies on.
juce::var storedSize (EqAudioProcessor& processor) { return processor.valueTreeState.state.getProperty ("size"); }

class Editor : public testing::Test
{
protected:
    // Declared before the editor, so the processor is constructed first and destroyed last. The
    // editor is built from it and must never outlive it.
    EqAudioProcessor processor;
    std::unique_ptr<EqAudioProcessorEditor> editor = openEditor (processor);
};
} // namespace

TEST_F (Editor, OpensAtTheProcessorsScale)
{
    ASSERT_NE (editor, nullptr);
    // 735 is the full 980-pixel size times the default scale of 0.75.
    EXPECT_EQ (editor->getWidth(), 735);
    EXPECT_EQ (editor->getHeight(), 735);
    EXPECT_EQ (editor->editorScale, 0.75);
    EXPECT_EQ (editor->centralComponents.editorScale, 0.75);
    EXPECT_FALSE (editor->isResizable()); // only the resize button and a state restore change the size
}

TEST_F (Editor, ResizeButtonCyclesThroughTheThreeSizes)
{
    struct Step
    {
        int size;
        double scale;
    };
    // Starting from the default 0.75, the clicks go 0.5, then 1.0, then 0.75, then 0.5 again, so
    // the cycle wraps after three clicks.
    for (const auto& step : { Step { 490, 0.5 }, Step { 980, 1.0 }, Step { 735, 0.75 }, Step { 490, 0.5 } })
    {
        SCOPED_TRACE (step.size);
        editor->buttonClicked (&editor->resizeButton);
        EXPECT_EQ (editor->getWidth(), step.size);
        EXPECT_EQ (editor->getHeight(), step.size);
        EXPECT_EQ (editor->editorScale, step.scale);
        EXPECT_EQ (editor->centralComponents.editorScale, step.scale);
        EXPECT_EQ (processor.editorScale, step.scale);
        // The state stores the scale factor, not the pixel size: 0.5 rather than 490.
        EXPECT_EQ (static_cast<double> (storedSize (processor)), step.scale);
        // The label font scales with the editor, e.g. 15 × 0.5 = 7.5 at the smallest size.
        EXPECT_FLOAT_EQ (editor->centralComponents.inputValueLabel.getFont().getHeight(), static_cast<float> (15.0 * step.scale));
    }
}

TEST_F (Editor, ReopensAtTheLastSize)
{
    // One click from the default 735 gives 490 and stores 0.5. The reopened editor must pick that
    // scale up from the processor rather than return to 0.75.
    editor->buttonClicked (&editor->resizeButton);
    editor.reset();

    editor = openEditor (processor);
    EXPECT_EQ (editor->getWidth(), 490);
    EXPECT_EQ (editor->centralComponents.editorScale, 0.5);
}

TEST_F (Editor, PlacesMetersLampsAndResizeButtonAtEverySize)
{
    using R = juce::Rectangle<int>;
    struct Case
    {
        int size;
        R inputMeter, outputMeter, inputClip, outputClip, resize;
    };
    // Each row is the full-size layout shrunk roughly in proportion. For example, the input meter
    // x goes 300 → 225 → 150 and its height 34 → 26 → 17.
    const Case cases[] = {
        { 980, { 300, 114, 4, 34 }, { 678, 114, 4, 34 }, { 300, 103, 4, 5 }, { 678, 103, 4, 5 }, { 914, 922, 56, 55 } },
        { 735, { 225, 86, 3, 26 }, { 508, 86, 3, 26 }, { 225, 77, 3, 4 }, { 508, 77, 3, 4 }, { 686, 691, 42, 41 } },
        { 490, { 150, 57, 2, 17 }, { 339, 57, 2, 17 }, { 150, 52, 2, 2 }, { 339, 52, 2, 2 }, { 457, 461, 28, 28 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.size);
        // setSize runs the layout directly, without going through the resize button.
        editor->setSize (c.size, c.size);
        // The panel fills the whole editor at every size.
        EXPECT_EQ (editor->centralComponents.getBounds(), R (0, 0, c.size, c.size));
        EXPECT_EQ (editor->inputLevelMeter.getBounds(), c.inputMeter);
        EXPECT_EQ (editor->outputLevelMeter.getBounds(), c.outputMeter);
        EXPECT_EQ (editor->inputClipLamp.getBounds(), c.inputClip);
        EXPECT_EQ (editor->outputClipLamp.getBounds(), c.outputClip);
        EXPECT_EQ (editor->resizeButton.getBounds(), c.resize);
    }
}

TEST_F (Editor, KeepsThePanelRearmostAfterEveryLayout)
{
    const auto expectOrder = [this]
    {
        // JUCE paints children in list order, so the panel first means it is rearmost. If it were
        // moved forward, it would cover the meters, lamps and button.
        EXPECT_THAT (snapshot::childOrder (*editor), ElementsAre (&editor->centralComponents, &editor->inputLevelMeter, &editor->outputLevelMeter,
                                                         &editor->inputClipLamp, &editor->outputClipLamp, &editor->resizeButton));
    };

    expectOrder();
    // Three clicks visit all three sizes.
    for (int clicks = 0; clicks < 3; ++clicks)
    {
        editor->buttonClicked (&editor->resizeButton);
        expectOrder();
    }
    // A bare resized call must not reorder the children either.
    editor->resized();
    expectOrder();
}

TEST_F (Editor, TimerCopiesThePublishedLevelsIntoMetersAndLamps)
{
    // The processor publishes levels through store. timerCallback is the only step that moves them
    // into the GUI.
    processor.inputLevelDb.store (-12.0f);
    processor.outputLevelDb.store (0.5f);
    editor->timerCallback();

    EXPECT_EQ (editor->inputLevelMeter.level, -12.0f);
    EXPECT_EQ (editor->outputLevelMeter.level, 0.5f);

    // 0 dB and above lights the output lamp; the input lamp stays dark.
    editor->setSize (980, 980);
    const auto outputLamp = snapshot::of (editor->outputClipLamp);
    const auto inputLamp = snapshot::of (editor->inputClipLamp);
    // 0.5 dB is at or above 0 dB, so the output lamp is red. The input at -12 dB stays black.
    EXPECT_EQ (outputLamp.getPixelAt (1, 1), juce::Colours::red);
    EXPECT_EQ (inputLamp.getPixelAt (1, 1), juce::Colours::black);

    // Silence: no bar, and the lit lamp stays lit.
    processor.inputLevelDb.store (-100.0f);
    processor.outputLevelDb.store (-100.0f);
    editor->timerCallback();
    EXPECT_EQ (editor->inputLevelMeter.level, -100.0f);
    EXPECT_EQ (snapshot::of (editor->outputClipLamp).getPixelAt (1, 1), juce::Colours::red);
    const auto meter = snapshot::of (editor->inputLevelMeter);
    EXPECT_EQ (meter.getPixelAt (1, meter.getHeight() - 1), juce::Colours::black);
}

TEST_F (Editor, RefreshesEveryTenMilliseconds)
{
    EXPECT_TRUE (editor->isTimerRunning());
    EXPECT_EQ (editor->getTimerInterval(), 10);
}

TEST_F (Editor, IgnoresOtherButtons)
{
    // A button the editor does not own must leave the size at 735 and store nothing.
    juce::TextButton stranger;
    editor->buttonClicked (&stranger);
    EXPECT_EQ (editor->getWidth(), 735);
    EXPECT_TRUE (storedSize (processor).isVoid());
}

TEST_F (Editor, ResizeButtonShowsItsHoverArtworkUnderThePointer)
{
    // At 980 the button's bounds equal its artwork's own size, so the unscaled images can be
    // compared pixel for pixel.
    editor->setSize (980, 980);
    headless::Window window { *editor };
    headless::Mouse mouse { window };
    auto& button = editor->resizeButton;

    const auto normal = snapshot::drawnUnscaled (juce::ImageFileFormat::loadFrom (BinaryData::resize_png, BinaryData::resize_pngSize));
    const auto hover = snapshot::drawnUnscaled (juce::ImageFileFormat::loadFrom (BinaryData::resizehover_png, BinaryData::resizehover_pngSize));
    ASSERT_EQ (button.getWidth(), normal.getWidth());
    ASSERT_EQ (button.getHeight(), normal.getHeight());

    EXPECT_TRUE (snapshot::samePixels (snapshot::of (button), normal));
    mouse.moveTo (button.getBounds().getCentre().toFloat());
    EXPECT_TRUE (snapshot::samePixels (snapshot::of (button), hover));
    // Point (10, 10) is far from the button, which sits near the bottom-right corner.
    mouse.moveTo ({ 10.0f, 10.0f });
    EXPECT_TRUE (snapshot::samePixels (snapshot::of (button), normal));

    // If both images are pixel-identical, the hover checks above prove nothing, so the test
    // reports a skip instead of a pass.
    if (snapshot::samePixels (normal, hover))
        GTEST_SKIP() << "the two resize images are still identical placeholders";
}

TEST_F (Editor, AClickOnTheResizeButtonResizes)
{
    {
        headless::Window window { *editor };
        headless::Mouse mouse { window };
        mouse.click (editor->resizeButton.getBounds().getCentre().toFloat());
    }
    // One real click from the default 735 goes to 490, exactly as a direct buttonClicked call
    // does.
    EXPECT_EQ (editor->getWidth(), 490);
    EXPECT_EQ (static_cast<double> (storedSize (processor)), 0.5);
}

TEST_F (Editor, PaintsTheArtworkUnderThePanel)
{
    editor->setSize (490, 490);
    // Painted onto a transparent canvas (a snapshot of a component that says it is opaque has no
    // alpha channel to look at): opaque everywhere, the window background and artwork cover it all.
    juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
    {
        juce::Graphics g (image);
        // The checks sample every seventh pixel in both directions. ASSERT stops at the first
        // non-opaque pixel instead of flooding the log.
        editor->paintEntireComponent (g, true);
    }
    EXPECT_EQ (image.getWidth(), 490);
    for (int y = 0; y < image.getHeight(); y += 7)
        for (int x = 0; x < image.getWidth(); x += 7)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 255) << x << ", " << y;
}

TEST (EditorLifetime, NoSecondEditorWhileOneIsOpen)
{
    EqAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> first (processor.createEditorIfNeeded());
    ASSERT_NE (dynamic_cast<EqAudioProcessorEditor*> (first.get()), nullptr);
    // While an editor is open, createEditorIfNeeded hands back that same editor rather than
    // building a second one.
    EXPECT_EQ (processor.createEditorIfNeeded(), first.get());
    EXPECT_EQ (processor.getActiveEditor(), first.get());

    first.reset();
    // Deleting the editor clears the processor's active editor, so a new one can then be created.
    EXPECT_EQ (processor.getActiveEditor(), nullptr);
    std::unique_ptr<juce::AudioProcessorEditor> second (processor.createEditorIfNeeded());
    EXPECT_NE (second, nullptr);
}

TEST_F (Editor, EachTickRepaintsOnlyTheMetersAndLamps)
{
    headless::Window window { *editor };
    // Drops the repaints recorded while the window was being set up, so only the tick's own
    // requests remain.
    window.peer().repaintedAreas.clear();

    processor.inputLevelDb.store (-20.0f);
    processor.outputLevelDb.store (-10.0f);
    editor->timerCallback();

    // A tick must mark exactly these four areas, in this order, and nothing larger such as the
    // whole editor.
    EXPECT_THAT (window.peer().repaintedAreas,
                 ElementsAre (editor->inputLevelMeter.getBounds(), editor->inputClipLamp.getBounds(),
                              editor->outputLevelMeter.getBounds(), editor->outputClipLamp.getBounds()));
}
