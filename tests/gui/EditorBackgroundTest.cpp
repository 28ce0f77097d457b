// The editor keeps its background (window colour and panel artwork) as a picture; these tests
// hold it to painting exactly what painting the background afresh on every paint gives.
#include <gtest/gtest.h>

#include "HeadlessDesktop.h"
#include "PluginEditor.h"
#include "PluginProcessor.h"

#include <memory>
#include <optional>

namespace
{
/** The editor as it painted before it kept a picture: the background painted afresh every time. */
class FreshlyPaintedEditor final : public EqAudioProcessorEditor
{
public:
    explicit FreshlyPaintedEditor (EqAudioProcessor& p) : EqAudioProcessorEditor (p, p.valueTreeState) {}
    void paint (juce::Graphics& g) override { paintBackground (g); }
};

struct Look
{
    const char* name;
    float mix, inputGain, outputGain;
    bool engaged;
    float inputLevelDb, outputLevelDb;
};

const Look looks[] = {
    { "engaged, meters mid-way", 0.62f, -3.0f, 2.0f, true, -14.0f, -30.0f },
    { "bypassed, silent", 0.0f, 0.0f, 0.0f, false, -100.0f, -100.0f },
    { "full, output clipping", 1.0f, 12.0f, -20.0f, true, -2.0f, 3.0f },
    { "bypassed, both meters full", 0.3f, -12.0f, 20.0f, false, 6.0f, 6.0f },
};

void setParameter (EqAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.valueTreeState.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void dialIn (EqAudioProcessor& processor, const Look& look)
{
    const std::pair<const char*, float> settings[] = { { "reverse mix", look.mix }, { "input gain", look.inputGain },
                                                       { "output gain", look.outputGain }, { "engaged", look.engaged ? 1.0f : 0.0f } };
    for (const auto& [id, value] : settings)
        setParameter (processor, id, value);

    processor.inputLevelDb.store (look.inputLevelDb);
    processor.outputLevelDb.store (look.outputLevelDb);
}

juce::Image blankCanvas (int width, int height)
{
    return { juce::Image::ARGB, width, height, true, juce::SoftwareImageType() };
}

/** The window painted through a context scaled by `scale`, as on a high-density display. */
juce::Image paintWindow (juce::Component& window, float scale = 1.0f)
{
    auto canvas = blankCanvas (juce::roundToInt (static_cast<float> (window.getWidth()) * scale),
                               juce::roundToInt (static_cast<float> (window.getHeight()) * scale));
    juce::Graphics g (canvas);
    g.addTransform (juce::AffineTransform::scale (scale));
    window.paintEntireComponent (g, false);
    return canvas;
}

/** Where two images first differ, if they do; images of different sizes differ at the origin. */
std::optional<juce::Point<int>> firstDifference (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return juce::Point<int> {};

    const juce::Image::BitmapData pixelsA (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pixelsB (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (pixelsA.getPixelColour (x, y) != pixelsB.getPixelColour (x, y))
                return juce::Point<int> { x, y };

    return std::nullopt;
}

#define EXPECT_SAME_PIXELS(actual, expected)                                                         \
    do                                                                                               \
    {                                                                                                \
        const auto difference = firstDifference (actual, expected);                                  \
        EXPECT_FALSE (difference.has_value()) << "first different pixel at " << difference->toString(); \
    } while (false)

/** One processor with two windows on it: the product's, and one that paints its background afresh. */
class EditorBackground : public testing::Test
{
protected:
    void tick()
    {
        editor->timerCallback();
        reference.timerCallback();
    }

    void resizeBoth (int size)
    {
        editor->setSize (size, size);
        reference.setSize (size, size);
    }

    EqAudioProcessor processor;
    std::unique_ptr<EqAudioProcessorEditor> editor { dynamic_cast<EqAudioProcessorEditor*> (processor.createEditorIfNeeded()) };
    FreshlyPaintedEditor reference { processor };
};
} // namespace

TEST_F (EditorBackground, PaintsTheSamePixelsFromItsPictureAtEverySizeAndLook)
{
    for (int size : { 490, 735, 980 })
    {
        resizeBoth (size);
        for (const auto& look : looks)
        {
            SCOPED_TRACE (juce::String (size) + ", " + look.name);
            dialIn (processor, look);
            tick();

            const auto expected = paintWindow (reference);
            EXPECT_SAME_PIXELS (paintWindow (*editor), expected);
            ASSERT_TRUE (editor->panelPicture.holdsPictureOf (size, size));
            // A second paint comes from the picture painted by the first.
            EXPECT_SAME_PIXELS (paintWindow (*editor), expected);
        }
    }
}

TEST_F (EditorBackground, AMeterTickRepaintsOnlyTheWidgetsOverThePicture)
{
    for (int size : { 490, 735, 980 })
    {
        SCOPED_TRACE (size);
        resizeBoth (size);
        dialIn (processor, looks[0]);
        tick();
        auto window = paintWindow (*editor);

        // The next reading lights the output lamp and moves both bars; the window system then
        // repaints just the four widgets' areas, the window's own paint clipped to them.
        processor.inputLevelDb.store (-2.0f);
        processor.outputLevelDb.store (3.0f);
        tick();
        juce::RectangleList<int> dirty;
        for (auto* widget : std::initializer_list<juce::Component*> { &editor->inputLevelMeter, &editor->inputClipLamp,
                                                                      &editor->outputLevelMeter, &editor->outputClipLamp })
            dirty.add (widget->getBounds());
        {
            juce::Graphics g (window);
            g.reduceClipRegion (dirty);
            editor->paintEntireComponent (g, false);
        }

        EXPECT_SAME_PIXELS (window, paintWindow (reference));
    }
}

TEST_F (EditorBackground, AControlChangeRepaintsJustItsAreaIntoThePicture)
{
    headless::Window window { *editor }; // records what the window system is asked to repaint
    dialIn (processor, looks[0]);
    tick();
    auto canvas = paintWindow (*editor);

    struct Change
    {
        const char* id;
        float value;
    };
    const Change changes[] = { { "reverse mix", 0.9f }, { "input gain", 7.5f }, { "output gain", -11.0f },
                               { "engaged", 0.0f }, { "reverse mix", 0.0f }, { "engaged", 1.0f } };
    for (const auto& change : changes)
    {
        SCOPED_TRACE (juce::String (change.id) + " to " + juce::String (change.value));
        window.peer().repaintedAreas.clear();
        setParameter (processor, change.id, change.value);
        ASSERT_FALSE (window.peer().repaintedAreas.empty());

        juce::RectangleList<int> dirty;
        for (const auto& area : window.peer().repaintedAreas)
            dirty.add (area);
        {
            juce::Graphics g (canvas);
            g.reduceClipRegion (dirty);
            editor->paintEntireComponent (g, false);
        }

        EXPECT_SAME_PIXELS (canvas, paintWindow (reference));
    }
}

TEST_F (EditorBackground, FollowsEveryChangeOfSize)
{
    dialIn (processor, looks[0]);
    tick();
    ASSERT_EQ (editor->getWidth(), 735);
    EXPECT_SAME_PIXELS (paintWindow (*editor), paintWindow (reference));

    // The resize button's cycle, then a size set from outside, as a state restore or host does.
    struct Step
    {
        int size;
        bool byButton;
    };
    for (const auto& step : { Step { 490, true }, Step { 980, true }, Step { 735, true }, Step { 980, false } })
    {
        const auto size = step.size;
        SCOPED_TRACE (size);
        for (auto* window : { editor.get(), static_cast<EqAudioProcessorEditor*> (&reference) })
        {
            if (step.byButton)
                window->buttonClicked (&window->resizeButton);
            else
                window->setSize (size, size);

            ASSERT_EQ (window->getWidth(), size);
        }

        EXPECT_SAME_PIXELS (paintWindow (*editor), paintWindow (reference));
        EXPECT_TRUE (editor->panelPicture.holdsPictureOf (size, size));
    }
}

TEST_F (EditorBackground, ShowsTheSamePixelsWhereverItsParentPlacesIt)
{
    // A host or the Standalone's window may put the editor below a bar or beside a border. The
    // picture is painted at the editor's own origin, so it shows what painting afresh shows
    // there. (Painting afresh at another offset is not always the same: the renderer adds the
    // offset to every path point in single precision, which now and then moves an edge by a
    // sub-pixel step and so changes a few edge pixels.)
    dialIn (processor, looks[0]);
    tick();
    const auto expected = paintWindow (reference);

    for (auto offset : { juce::Point<int> { 0, 37 }, juce::Point<int> { 13, 29 }, juce::Point<int> { 201, 3 } })
    {
        SCOPED_TRACE (offset.toString());
        juce::Component hostWindow;
        hostWindow.setSize (editor->getWidth() + offset.x, editor->getHeight() + offset.y);
        hostWindow.addAndMakeVisible (*editor);
        editor->setTopLeftPosition (offset);

        const auto shown = paintWindow (hostWindow).getClippedImage (editor->getBounds());
        auto editorArea = blankCanvas (editor->getWidth(), editor->getHeight());
        {
            juce::Graphics g (editorArea);
            g.drawImageAt (shown, 0, 0);
        }
        EXPECT_SAME_PIXELS (editorArea, expected);
        hostWindow.removeChildComponent (editor.get());
    }
}

TEST_F (EditorBackground, IsPaintedSharpOnScaledDisplays)
{
    dialIn (processor, looks[0]);
    tick();

    for (float scale : { 2.0f, 1.5f, 1.25f })
    {
        SCOPED_TRACE (scale);
        EXPECT_SAME_PIXELS (paintWindow (*editor, scale), paintWindow (reference, scale));
    }

    // Back on a plain display, the picture is painted again and used.
    EXPECT_SAME_PIXELS (paintWindow (*editor), paintWindow (reference));
    EXPECT_TRUE (editor->panelPicture.holdsPictureOf (735, 735));
}
