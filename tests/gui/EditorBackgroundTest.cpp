// The editor keeps its background (window colour and panel artwork) as a picture; these tests
// hold it to painting exactly what painting the background afresh on every paint gives.
#include <gtest/gtest.h>

#include "HeadlessDesktop.h"
#include "PluginEditor.h"
#include "PluginProcessor.h"
#include "ScaledCanvas.h"

#include <cstring>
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

/** The display scales of the people who use it: plain, the fractional steps of Linux desktops
    and of hosts that scale a plug-in's view, and a 4K monitor at 200 %. */
constexpr float displayScales[] = { 1.0f, 1.25f, 1.5f, 2.0f };

/** The whole window painted on a display of the given scale. */
juce::Image paintWindow (juce::Component& window, float scale = 1.0f, juce::Image::PixelFormat format = juce::Image::ARGB)
{
    ScaledCanvas canvas (window, scale, format);
    canvas.paint (window);
    return canvas.image;
}

/** Where two images first differ, if they do; images of different sizes differ at the origin. */
std::optional<juce::Point<int>> firstDifference (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds() || a.getFormat() != b.getFormat())
        return juce::Point<int> {};

    const juce::Image::BitmapData pixelsA (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pixelsB (b, juce::Image::BitmapData::readOnly);
    const auto rowBytes = static_cast<size_t> (a.getWidth() * pixelsA.pixelStride);
    for (int y = 0; y < a.getHeight(); ++y)
    {
        if (std::memcmp (pixelsA.getLinePointer (y), pixelsB.getLinePointer (y), rowBytes) == 0)
            continue;

        for (int x = 0; x < a.getWidth(); ++x)
            if (pixelsA.getPixelColour (x, y) != pixelsB.getPixelColour (x, y))
                return juce::Point<int> { x, y };
    }

    return std::nullopt;
}

#define EXPECT_SAME_PIXELS(actual, expected)                                                         \
    do                                                                                               \
    {                                                                                                \
        const auto difference = firstDifference (actual, expected);                                  \
        EXPECT_FALSE (difference.has_value()) << "first different pixel at " << difference->toString(); \
    } while (false)

juce::String describe (int size, float scale)
{
    return juce::String (size) + " at scale " + juce::String (scale);
}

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

TEST_F (EditorBackground, PaintsTheSamePixelsFromItsPictureAtEverySizeScaleAndLook)
{
    for (int size : { 490, 735, 980 })
    {
        resizeBoth (size);
        for (float scale : displayScales)
        {
            for (const auto& look : looks)
            {
                SCOPED_TRACE (describe (size, scale) + ", " + look.name);
                dialIn (processor, look);
                tick();

                const auto expected = paintWindow (reference, scale);
                EXPECT_SAME_PIXELS (paintWindow (*editor, scale), expected);
                ASSERT_TRUE (editor->panelPicture.holdsPictureOf (size, size, scale));
                // A second paint comes from the picture painted by the first.
                EXPECT_SAME_PIXELS (paintWindow (*editor, scale), expected);
            }
        }
    }
}

TEST_F (EditorBackground, AMeterTickRepaintsOnlyTheWidgetsOverThePicture)
{
    for (int size : { 490, 735, 980 })
    {
        resizeBoth (size);
        for (float scale : displayScales)
        {
            SCOPED_TRACE (describe (size, scale));
            dialIn (processor, looks[0]);
            tick();
            ScaledCanvas window (*editor, scale);
            window.paint (*editor);

            // The next reading lights the output lamp and moves both bars; the window system then
            // repaints just the four widgets' areas, the window's own paint clipped to them.
            processor.inputLevelDb.store (-2.0f);
            processor.outputLevelDb.store (3.0f);
            tick();
            juce::RectangleList<int> dirty;
            for (auto* widget : std::initializer_list<juce::Component*> { &editor->inputLevelMeter, &editor->inputClipLamp,
                                                                          &editor->outputLevelMeter, &editor->outputClipLamp })
                dirty.add (widget->getBounds());
            window.paint (*editor, dirty);

            EXPECT_SAME_PIXELS (window.image, paintWindow (reference, scale));
            EXPECT_TRUE (editor->panelPicture.holdsPictureOf (size, size, scale));
        }
    }
}

TEST_F (EditorBackground, AControlChangeRepaintsJustItsAreaIntoThePicture)
{
    headless::Window host { *editor }; // records what the window system is asked to repaint

    struct Change
    {
        const char* id;
        float value;
    };
    const Change changes[] = { { "reverse mix", 0.9f }, { "input gain", 7.5f }, { "output gain", -11.0f },
                               { "engaged", 0.0f }, { "reverse mix", 0.0f }, { "engaged", 1.0f } };

    for (float scale : displayScales)
    {
        dialIn (processor, looks[0]);
        tick();
        ScaledCanvas window (*editor, scale);
        window.paint (*editor);

        for (const auto& change : changes)
        {
            SCOPED_TRACE (juce::String (change.id) + " to " + juce::String (change.value) + " at scale " + juce::String (scale));
            host.peer().repaintedAreas.clear();
            setParameter (processor, change.id, change.value);
            ASSERT_FALSE (host.peer().repaintedAreas.empty());

            juce::RectangleList<int> dirty;
            for (const auto& area : host.peer().repaintedAreas)
                dirty.add (area);
            window.paint (*editor, dirty);

            EXPECT_SAME_PIXELS (window.image, paintWindow (reference, scale));
        }
    }
}

TEST_F (EditorBackground, FollowsEveryChangeOfSize)
{
    for (float scale : { 1.0f, 1.5f })
    {
        SCOPED_TRACE (scale);
        dialIn (processor, looks[0]);
        tick();
        ASSERT_EQ (editor->getWidth(), 735);
        EXPECT_SAME_PIXELS (paintWindow (*editor, scale), paintWindow (reference, scale));

        // The resize button's cycle, then a size set from outside as a state restore or host does
        // it, and back to where it opened.
        struct Step
        {
            int size;
            bool byButton;
        };
        for (const auto& step : { Step { 490, true }, Step { 980, true }, Step { 735, true }, Step { 980, false }, Step { 735, false } })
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

            EXPECT_SAME_PIXELS (paintWindow (*editor, scale), paintWindow (reference, scale));
            EXPECT_TRUE (editor->panelPicture.holdsPictureOf (size, size, scale));
        }
    }
}

TEST_F (EditorBackground, FollowsEveryChangeOfScale)
{
    // A window moved between displays, or a host changing its scale, with the controls moving
    // in between: each scale's picture is painted anew, nothing of another scale or an older
    // look shows.
    const std::pair<float, float> steps[] = { { 2.0f, 0.2f }, { 1.5f, 0.5f }, { 2.0f, 0.9f }, { 1.25f, 0.0f }, { 1.0f, 0.4f }, { 2.0f, 0.4f } };
    dialIn (processor, looks[0]);
    tick();
    EXPECT_SAME_PIXELS (paintWindow (*editor), paintWindow (reference));

    for (const auto& [scale, mix] : steps)
    {
        SCOPED_TRACE (juce::String (scale) + ", mix " + juce::String (mix));
        setParameter (processor, "reverse mix", mix);
        EXPECT_SAME_PIXELS (paintWindow (*editor, scale), paintWindow (reference, scale));
        EXPECT_TRUE (editor->panelPicture.holdsPictureOf (735, 735, scale));
        EXPECT_FALSE (editor->panelPicture.holdsPictureOf (735, 735, scale == 2.0f ? 1.5f : 2.0f));
    }
}

/** A host's view of the editor, scaled by the host as JUCE's setScaleFactor does it (a
    transform on the editor); the view holds all of the scaled editor, whose last column may be
    partly covered. */
class ScalingHostView
{
public:
    explicit ScalingHostView (EqAudioProcessorEditor& e) : editor (e) { view.addAndMakeVisible (editor); }
    ~ScalingHostView() { view.removeChildComponent (&editor); }

    juce::Image paint (float hostScale, float displayScale)
    {
        editor.setScaleFactor (hostScale);
        const auto area = editor.getLocalBounds().transformedBy (editor.getTransform());
        view.setSize (area.getWidth(), area.getHeight());
        return paintWindow (view, displayScale);
    }

private:
    EqAudioProcessorEditor& editor;
    juce::Component view;
};

TEST_F (EditorBackground, FollowsAHostsScaleFactor)
{
    // The host changing its scale while the view stays open: the picture is kept at the product
    // of the host's and the display's scales and painted anew at every change. (A plug-in's
    // window on Linux gets the display's scale from the host alone; on a 200 % display the
    // host's own scale is mostly 1.)
    dialIn (processor, looks[0]);
    tick();
    ScalingHostView shown (*editor);
    ScalingHostView expected (reference);

    const std::pair<float, float> scales[] = { { 1.5f, 1.0f }, { 2.0f, 1.0f }, { 1.25f, 1.0f }, { 1.0f, 1.0f }, { 1.25f, 2.0f }, { 1.0f, 2.0f } };
    for (const auto& [hostScale, displayScale] : scales)
    {
        SCOPED_TRACE ("host " + juce::String (hostScale) + ", display " + juce::String (displayScale));
        const auto expectedPixels = expected.paint (hostScale, displayScale);
        EXPECT_SAME_PIXELS (shown.paint (hostScale, displayScale), expectedPixels);
        EXPECT_TRUE (editor->panelPicture.holdsPictureOf (735, 735, hostScale * displayScale));
        EXPECT_SAME_PIXELS (shown.paint (hostScale, displayScale), expectedPixels);
    }
}

TEST_F (EditorBackground, PaintsTheSamePixelsOnWindowsWithAndWithoutAnAlphaChannel)
{
    // The picture takes the window's pixel format, so that a copy moves rows as they are; a
    // window of the other format gets a picture of its own.
    dialIn (processor, looks[2]);
    tick();
    for (auto format : { juce::Image::RGB, juce::Image::ARGB, juce::Image::RGB })
        for (float scale : { 1.0f, 2.0f })
        {
            SCOPED_TRACE (juce::String (format == juce::Image::RGB ? "RGB" : "ARGB") + " at scale " + juce::String (scale));
            const auto expected = paintWindow (reference, scale, format);
            EXPECT_SAME_PIXELS (paintWindow (*editor, scale, format), expected);
            EXPECT_SAME_PIXELS (paintWindow (*editor, scale, format), expected);
        }
}

/** What the editor shows when a parent window places it at an offset, on a display of the
    given scale: just the editor's area, and whether it kept its picture for that paint. (Taking
    the editor out of the parent again releases the picture, as JUCE releases cached images.) */
struct PaintedInParent
{
    juce::Image shown;
    bool fromPicture;
};

PaintedInParent paintedInParent (EqAudioProcessorEditor& editor, juce::Point<int> offset, float scale)
{
    juce::Component parent;
    parent.setSize (editor.getWidth() + offset.x, editor.getHeight() + offset.y);
    parent.addAndMakeVisible (editor);
    editor.setTopLeftPosition (offset);

    const auto painted = paintWindow (parent, scale);
    const auto fromPicture = editor.panelPicture.holdsPictureOf (editor.getWidth(), editor.getHeight(), scale);
    parent.removeChildComponent (&editor);
    editor.setTopLeftPosition (0, 0);

    const auto area = ScaledCanvas (parent, scale).devicePixels (editor.getBounds().withPosition (offset));
    auto editorArea = blankCanvas (area.getWidth(), area.getHeight());
    juce::Graphics g (editorArea);
    g.drawImageAt (painted.getClippedImage (area), 0, 0);
    return { editorArea, fromPicture };
}

TEST_F (EditorBackground, ShowsTheSamePixelsWhereverItsParentPlacesIt)
{
    // A host or the Standalone's window may put the editor below a bar or beside a border. On a
    // whole device pixel the picture is painted at the editor's own origin and copied there, so
    // it shows what painting afresh shows at the origin. (Painting afresh at another offset is
    // not always the same: the renderer adds the offset to every path point in single
    // precision, which now and then moves an edge by a sub-pixel step and so changes a few edge
    // pixels.)
    dialIn (processor, looks[0]);
    tick();

    for (float scale : { 1.0f, 2.0f })
    {
        const auto expected = paintWindow (reference, scale);
        for (auto offset : { juce::Point<int> { 0, 37 }, juce::Point<int> { 13, 29 }, juce::Point<int> { 201, 3 } })
        {
            SCOPED_TRACE (offset.toString() + " at scale " + juce::String (scale));
            const auto painted = paintedInParent (*editor, offset, scale);
            EXPECT_SAME_PIXELS (painted.shown, expected);
            EXPECT_TRUE (painted.fromPicture);
        }
    }
}

TEST_F (EditorBackground, PaintsAfreshWhereAPictureCannotLandOnWholeDevicePixels)
{
    // At 125 % an odd offset puts the editor's origin a quarter of a device pixel off the grid,
    // where a copy would show the panel shifted. The editor then paints as the reference does.
    dialIn (processor, looks[0]);
    tick();

    for (auto offset : { juce::Point<int> { 13, 29 }, juce::Point<int> { 2, 1 } })
    {
        SCOPED_TRACE (offset.toString());
        const auto painted = paintedInParent (*editor, offset, 1.25f);
        EXPECT_SAME_PIXELS (painted.shown, paintedInParent (reference, offset, 1.25f).shown);
        EXPECT_FALSE (painted.fromPicture);
    }

    // Back on the grid (4 x 1.25 = 5 device pixels), the picture is painted again and used.
    const auto painted = paintedInParent (*editor, { 4, 8 }, 1.25f);
    EXPECT_SAME_PIXELS (painted.shown, paintWindow (reference, 1.25f));
    EXPECT_TRUE (painted.fromPicture);
}

TEST_F (EditorBackground, PaintsAfreshThroughTransformsOtherThanAScale)
{
    // A host may rotate, stretch or shift a plug-in's view by a part of a pixel; a picture of
    // device pixels cannot follow, so the editor paints as the reference does and keeps none.
    struct Case
    {
        const char* name;
        juce::AffineTransform transform;
    };
    const Case cases[] = {
        { "rotated", juce::AffineTransform::rotation (0.1f, 367.0f, 367.0f) },
        { "stretched", juce::AffineTransform::scale (1.5f, 1.25f) },
        { "mirrored", juce::AffineTransform::scale (-2.0f, 2.0f).translated (1470.0f, 0.0f) },
        { "half a pixel off", juce::AffineTransform::scale (2.0f).translated (0.5f, 0.0f) },
    };

    dialIn (processor, looks[0]);
    tick();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        paintWindow (*editor, 2.0f);
        ASSERT_TRUE (editor->panelPicture.holdsPictureOf (735, 735, 2.0f));

        auto painted = [&c] (juce::Component& window) {
            auto canvas = blankCanvas (1470, 1470);
            juce::Graphics g (canvas);
            g.addTransform (c.transform);
            window.paintEntireComponent (g, false);
            return canvas;
        };
        EXPECT_SAME_PIXELS (painted (*editor), painted (reference));
        EXPECT_FALSE (editor->panelPicture.holdsPictureOf (735, 735, 2.0f));
    }
}

TEST_F (EditorBackground, FillsWhatAPaintReachesBeyondTheWindow)
{
    // The editor painted on its own onto a larger canvas: painting afresh fills the window colour
    // beyond its edges, and so does the editor, at every scale.
    dialIn (processor, looks[0]);
    tick();
    for (float scale : displayScales)
    {
        SCOPED_TRACE (scale);
        paintWindow (*editor, scale);

        auto painted = [scale] (juce::Component& window) {
            ScaledCanvas canvas (window.getWidth() + 40, window.getHeight() + 40, scale);
            canvas.paint (window, juce::Rectangle<int> { window.getWidth() + 40, window.getHeight() + 40 });
            return canvas.image;
        };
        EXPECT_SAME_PIXELS (painted (*editor), painted (reference));
    }
}
