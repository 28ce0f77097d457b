// The editor keeps its background (window colour and panel artwork) as a picture; these tests
// hold it to what painting the background afresh on every paint gives: pixel for pixel where the
// renderer does the same arithmetic both ways, and to within its rounding where the editor sits
// away from the window's corner (see expectNearlySamePixels).
#include <gtest/gtest.h>

#include "HeadlessDesktop.h"
#include "PluginEditor.h"
#include "PluginProcessor.h"
#include "ScaledCanvas.h"
#include "StandaloneWindow.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

/** Two paints of one window where one of them had the editor's pixels painted at the editor's
    own corner and copied to where the window puts it, and the other painted them there. The
    renderer adds a component's offset to every point of a path in single precision, so now and
    then an edge moves by a 256th of a pixel between the two, and a pixel on it by a level or two:
    every channel of every pixel within 2 levels, and at most one pixel in 2,000 different. A
    picture half a pixel or more out of place changes far more pixels by far more. */
void expectNearlySamePixels (const juce::Image& actual, const juce::Image& expected)
{
    ASSERT_EQ (actual.getBounds(), expected.getBounds());
    ASSERT_EQ (actual.getFormat(), expected.getFormat());

    const juce::Image::BitmapData pixelsA (actual, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pixelsE (expected, juce::Image::BitmapData::readOnly);
    const auto rowBytes = static_cast<size_t> (actual.getWidth() * pixelsA.pixelStride);
    int different = 0;
    int largest = 0;
    juce::Point<int> worst;
    for (int y = 0; y < actual.getHeight(); ++y)
    {
        if (std::memcmp (pixelsA.getLinePointer (y), pixelsE.getLinePointer (y), rowBytes) == 0)
            continue;

        for (int x = 0; x < actual.getWidth(); ++x)
        {
            const auto a = pixelsA.getPixelColour (x, y);
            const auto e = pixelsE.getPixelColour (x, y);
            if (a == e)
                continue;

            ++different;
            const auto levels = std::max ({ std::abs (a.getRed() - e.getRed()), std::abs (a.getGreen() - e.getGreen()),
                                            std::abs (a.getBlue() - e.getBlue()), std::abs (a.getAlpha() - e.getAlpha()) });
            if (levels > largest)
            {
                largest = levels;
                worst = { x, y };
            }
        }
    }

    EXPECT_LE (largest, 2) << "at " << worst.toString();
    EXPECT_LE (different, actual.getWidth() * actual.getHeight() / 2000);
}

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

TEST_F (EditorBackground, ShowsTheSamePixelsWhereverAParentPlacesItOnWholeDevicePixels)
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

namespace
{
/** A window on the headless desktop that is painted as a Linux window paints: the areas marked
    for repainting since the last paint, each rounded outwards to device pixels, painted into an
    image of just their bounds whose pixel (0, 0) is the bounds' corner. The editor's corner then
    lies before that pixel, at a negative device origin, and its pictures are copied from
    wherever the repaint starts in them. */
class RepaintedWindow
{
public:
    RepaintedWindow (juce::Component& content, float displayScale) : window (content), canvas (window, displayScale)
    {
        canvas.paint (window);
        window.peer().repaintedAreas.clear();
    }

    /** Paints what was marked for repainting since the last paint; false when nothing was. */
    bool paintMarkedAreas()
    {
        juce::RectangleList<int> marked;
        for (const auto& area : std::exchange (window.peer().repaintedAreas, {}))
            marked.add (area);

        canvas.paintThroughRepaintImage (window, marked);
        return ! marked.isEmpty();
    }

    const juce::Image& pixels() const { return canvas.image; }

private:
    headless::Window window;
    ScaledCanvas canvas;
};
} // namespace

TEST_F (EditorBackground, PartialRepaintsShowWhatPaintingAfreshShowsUnderEveryKindOfTransform)
{
    // A host may shift the editor's view by a part of a pixel, rotate, stretch, skew or mirror
    // it. After a full paint, a meter tick and control changes repaint only their own areas, well
    // inside the window. Where the editor's corner lies a part of a pixel past the grid, the
    // pictures are painted with that part and used, and the window shows what painting all of
    // it afresh shows. (Painting only those areas afresh can differ by a level here and there:
    // the renderer resamples an image in spans that depend on the clip.) Through the other
    // transforms no picture can land on whole device pixels, none is kept, and the window shows
    // what a window painting afresh shows after the same paints.
    //
    // Two shifts are corners of their own. At a total scale of exactly 1 the pictures' transform
    // is a plain translation, which the renderer would fold into whole pixels when it is under
    // 1/32 of a pixel, where the window's own scaling transform keeps it. And a corner a hair
    // before a whole pixel has a part of a pixel that rounds to 1: it counts as that whole
    // pixel. With the editor partly off the canvas, its corner above the canvas's, pictures are
    // still kept, and the window differs from painting afresh only by the renderer's rounding
    // of the offset (see expectNearlySamePixels). The corner is moved up, not left: a canvas
    // that cuts off the editor's first columns starts the renderer's image spans at its own
    // edge, where the pictures, painted whole, start them at the editor's.
    struct Case
    {
        const char* name;
        juce::AffineTransform transform;
        float displayScale;
        std::optional<DevicePixels::Grid> picture; // the grid the pictures are kept at, if any
        bool atTheCanvasCorner = true;
    };
    const Case cases[] = {
        { "a quarter and three quarters of a pixel past the grid at 125 %", juce::AffineTransform::translation (0.2f, 0.6f), 1.25f,
          DevicePixels::Grid { 1.25f, {}, { 0.25f, 0.75f } } },
        { "half a pixel past the grid at 200 %", juce::AffineTransform::translation (0.25f, 0.0f), 2.0f, DevicePixels::Grid { 2.0f, {}, { 0.5f, 0.0f } } },
        { "scaled by exactly 1 in all, 5/256 of a pixel past the grid", juce::AffineTransform::scale (0.8f).translated (1.0f / 64.0f, 0.0f),
          1.25f, DevicePixels::Grid { 1.0f, {}, { 5.0f / 256.0f, 0.0f } } },
        { "a hair before the grid at 125 %", juce::AffineTransform::translation (-8.0e-9f, -8.0e-9f), 1.25f, DevicePixels::Grid { 1.25f, {}, {} } },
        { "26 device rows above the canvas, a quarter pixel past the grid at 125 %", juce::AffineTransform::translation (0.0f, -20.6f), 1.25f,
          DevicePixels::Grid { 1.25f, {}, { 0.0f, 0.25f } }, false },
        { "rotated", juce::AffineTransform::rotation (0.05f, 367.0f, 367.0f).translated (20.0f, 20.0f), 1.0f, std::nullopt },
        { "stretched", juce::AffineTransform::scale (1.5f, 1.25f), 1.0f, std::nullopt },
        { "skewed", juce::AffineTransform::shear (0.1f, 0.0f), 1.25f, std::nullopt },
        { "mirrored", juce::AffineTransform::scale (-1.0f, 1.0f).translated (735.0f, 0.0f), 2.0f, std::nullopt },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        dialIn (processor, looks[0]);
        tick();

        std::vector<std::unique_ptr<juce::Component>> views;
        std::vector<std::unique_ptr<RepaintedWindow>> windows;
        for (auto* window : { editor.get(), static_cast<EqAudioProcessorEditor*> (&reference) })
        {
            window->setTransform (c.transform);
            auto& view = *views.emplace_back (std::make_unique<juce::Component>());
            view.addAndMakeVisible (window);
            const auto shown = window->getBoundsInParent();
            view.setSize (shown.getRight(), shown.getBottom());
            windows.push_back (std::make_unique<RepaintedWindow> (view, c.displayScale));
        }
        auto& shownWindow = *windows[0];
        auto& expectedWindow = *windows[1];
        const auto expectPixels = [&c] (const juce::Image& actual, const juce::Image& expected) {
            if (c.atTheCanvasCorner)
                EXPECT_SAME_PIXELS (actual, expected);
            else
                expectNearlySamePixels (actual, expected);
        };
        expectPixels (shownWindow.pixels(), expectedWindow.pixels());

        const std::function<void()> partialRepaints[] = {
            [this] {
                processor.inputLevelDb.store (-2.0f);
                processor.outputLevelDb.store (3.0f);
                tick();
            },
            [this] { setParameter (processor, "reverse mix", 0.9f); },
            [this] { setParameter (processor, "input gain", 7.5f); },
        };
        for (size_t step = 0; step < std::size (partialRepaints); ++step)
        {
            SCOPED_TRACE ("partial repaint " + std::to_string (step));
            partialRepaints[step]();
            ASSERT_TRUE (shownWindow.paintMarkedAreas());
            ASSERT_TRUE (expectedWindow.paintMarkedAreas());
            if (c.picture)
            {
                expectPixels (shownWindow.pixels(), paintWindow (*views[1], c.displayScale));
                EXPECT_TRUE (editor->panelPicture.holdsPictureOf (735, 735, *c.picture));
            }
            else
            {
                EXPECT_SAME_PIXELS (shownWindow.pixels(), expectedWindow.pixels());
                EXPECT_FALSE (editor->panelPicture.holdsPictureOf (735, 735, DevicePixels::Grid { c.displayScale, {}, {} }));
            }
        }

        windows.clear();
        for (auto* window : { editor.get(), static_cast<EqAudioProcessorEditor*> (&reference) })
        {
            window->getParentComponent()->removeChildComponent (window);
            window->setTransform ({});
        }
    }
}

TEST_F (EditorBackground, MatchesPaintingAfreshInTheStandaloneWindowButForRounding)
{
    // The Standalone program puts the editor under its 30-unit bar: at 125 % and 175 % the
    // editor's corner lies half a device pixel past the grid, and its first device row is shared
    // with the bar. The pictures are painted with that half pixel and copied onto the whole
    // device pixel before it. After a full paint, meter ticks, control changes, each change of
    // scale, the bar going and coming back and a new window size, the window shows what
    // painting all of it afresh shows, to within what adding the corner's offset does to the
    // renderer's arithmetic (see expectNearlySamePixels).
    StandaloneWindow shown (*editor);
    StandaloneWindow expected (reference);

    struct Change
    {
        const char* id;
        float value;
    };
    const Change changes[] = { { "reverse mix", 0.9f }, { "input gain", 7.5f }, { "engaged", 0.0f }, { "reverse mix", 0.2f }, { "engaged", 1.0f } };

    for (float scale : { 1.25f, 1.75f, 1.5f })
    {
        SCOPED_TRACE ("scale " + juce::String (scale));
        dialIn (processor, looks[0]);
        tick();
        resizeBoth (735);

        RepaintedWindow shownWindow (shown, scale);
        expectNearlySamePixels (shownWindow.pixels(), paintWindow (expected, scale));
        const auto barPixels = StandaloneWindow::barHeight * scale;
        const DevicePixels::Grid pictureGrid { scale, {}, { 0.0f, barPixels - std::floor (barPixels) } };
        EXPECT_TRUE (editor->panelPicture.holdsPictureOf (735, 735, pictureGrid));

        for (int meterTick = 0; meterTick < 3; ++meterTick)
        {
            processor.inputLevelDb.store (-20.0f + 9.0f * static_cast<float> (meterTick));
            processor.outputLevelDb.store (-6.0f + 4.5f * static_cast<float> (meterTick));
            tick();
            ASSERT_TRUE (shownWindow.paintMarkedAreas());
            expectNearlySamePixels (shownWindow.pixels(), paintWindow (expected, scale));
        }

        for (const auto& change : changes)
        {
            SCOPED_TRACE (juce::String (change.id) + " to " + juce::String (change.value));
            setParameter (processor, change.id, change.value);
            ASSERT_TRUE (shownWindow.paintMarkedAreas());
            expectNearlySamePixels (shownWindow.pixels(), paintWindow (expected, scale));
        }
        EXPECT_TRUE (editor->panelPicture.holdsPictureOf (735, 735, pictureGrid));
    }

    // The input unmuted, so that the bar goes and the editor moves up onto whole pixels, and
    // muted again; then the resize button's next size, in a window that follows it.
    const DevicePixels::Grid underTheBar { 1.25f, {}, { 0.0f, 0.5f } };
    for (bool barShown : { false, true })
    {
        SCOPED_TRACE (barShown ? "bar shown again" : "bar gone");
        shown.showBar (barShown);
        expected.showBar (barShown);
        expectNearlySamePixels (paintWindow (shown, 1.25f), paintWindow (expected, 1.25f));
        EXPECT_EQ (editor->panelPicture.holdsPictureOf (735, 735, underTheBar), barShown);
    }

    for (auto* window : { editor.get(), static_cast<EqAudioProcessorEditor*> (&reference) })
        window->buttonClicked (&window->resizeButton);
    ASSERT_EQ (shown.getHeight(), 490 + StandaloneWindow::barHeight);
    expectNearlySamePixels (paintWindow (shown, 1.25f), paintWindow (expected, 1.25f));
    EXPECT_TRUE (editor->panelPicture.holdsPictureOf (490, 490, underTheBar));
}

TEST_F (EditorBackground, SaysItIsOpaqueOnlyWithAnOpaqueWindowColourAndLooksNoDifferent)
{
    // The editor fills its bounds with its window colour before anything else. When that colour
    // is opaque it says so, and the window no longer fills its own background beneath it: no
    // pixel may change, not even in the device rows and columns that the editor covers only in
    // part (the window still paints those). With a translucent window colour it does not say
    // so, wherever its look and feel comes from.
    dialIn (processor, looks[0]);
    tick();
    {
        StandaloneWindow window (*editor);
        ASSERT_TRUE (editor->isOpaque());
        for (float scale : { 1.25f, 1.5f, 1.75f })
        {
            SCOPED_TRACE ("scale " + juce::String (scale));
            const auto shown = paintWindow (window, scale);
            editor->setOpaque (false);
            EXPECT_SAME_PIXELS (shown, paintWindow (window, scale));
            editor->setOpaque (true);
        }
    }

    juce::LookAndFeel_V4 translucent;
    translucent.setColour (juce::ResizableWindow::backgroundColourId, juce::Colours::darkslategrey.withAlpha (0.5f));
    juce::Component parent;

    parent.addAndMakeVisible (*editor);
    parent.setLookAndFeel (&translucent);
    EXPECT_FALSE (editor->isOpaque()) << "the window's look and feel changed";
    parent.setLookAndFeel (nullptr);
    EXPECT_TRUE (editor->isOpaque());

    parent.removeChildComponent (editor.get());
    parent.setLookAndFeel (&translucent);
    parent.addAndMakeVisible (*editor);
    EXPECT_FALSE (editor->isOpaque()) << "put in a window with a look and feel of its own";
    parent.removeChildComponent (editor.get());
    EXPECT_TRUE (editor->isOpaque());
    parent.setLookAndFeel (nullptr);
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
