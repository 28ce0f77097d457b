// What the pedal window costs to draw, software-rendered: a full paint at each window size and
// display scale (once the pictures for that size and scale exist), the first paint after the
// size or the scale changed (which paints them), and one meter tick (the timer's copy plus the
// repaint of the four small widgets it marks); then the same full paint and tick with the editor
// in the Standalone program's window, under its 30-unit bar.
//
// Each paint is clipped as JUCE's Linux window clips it, to the areas to repaint in device pixels
// (rounded outwards), and then scaled; the canvas holds all of the window's device pixels (JUCE's
// own is the size of the repainted areas' bounds, placed by an offset). JUCE's window also clears
// those areas of an image with an alpha channel before each paint; that fill is the window
// system's, the same whatever the window paints, and is left out.
// Arguments: window size, display scale in percent.
#include <benchmark/benchmark.h>

#include "PluginEditor.h"
#include "PluginProcessor.h"
#include "ScaledCanvas.h"
#include "StandaloneWindow.h"

#include <memory>

namespace
{
/** JUCE's GUI and message manager, started on first use: the benchmark program's main
    belongs to Google Benchmark. Deliberately never shut down: at exit, JUCE's own statics
    created after it would be gone before its shutdown ran. */
void ensureJuceGui()
{
    [[maybe_unused]] static const auto* gui = new juce::ScopedJuceInitialiser_GUI();
}

/** A processor with its editor open at the given window size and a few settings dialled in. */
struct OpenEditor
{
    explicit OpenEditor (int size)
    {
        ensureJuceGui();
        processor = std::make_unique<EqAudioProcessor>();
        auto& state = processor->valueTreeState;
        for (auto [id, value] : { std::pair { "reverse mix", 0.62f }, std::pair { "input gain", -3.0f }, std::pair { "output gain", 2.0f } })
            state.getParameter (id)->setValueNotifyingHost (state.getParameter (id)->convertTo0to1 (value));

        editor.reset (dynamic_cast<EqAudioProcessorEditor*> (processor->createEditorIfNeeded()));
        editor->stopTimer(); // ticks are driven by hand below
        editor->setSize (size, size);
    }

    ~OpenEditor()
    {
        editor.reset();
        processor.reset();
    }

    std::unique_ptr<EqAudioProcessor> processor;
    std::unique_ptr<EqAudioProcessorEditor> editor;
};

/** A canvas at the display scale given in percent, timing the window's own paints. */
ScaledCanvas canvasFor (int width, int height, benchmark::State& state)
{
    ScaledCanvas canvas (width, height, static_cast<float> (state.range (1)) / 100.0f);
    canvas.clearsRepaintedAreas = false;
    return canvas;
}

ScaledCanvas canvasFor (const juce::Component& window, benchmark::State& state)
{
    return canvasFor (window.getWidth(), window.getHeight(), state);
}

/** Paints the window where it overlaps `areas` and keeps the result alive. */
void paintOnto (ScaledCanvas& canvas, juce::Component& window, const juce::RectangleList<int>& areas)
{
    canvas.paint (window, areas);
    const auto first = canvas.devicePixels (areas.getBounds());
    benchmark::DoNotOptimize (canvas.image.getPixelAt (first.getX(), first.getY()));
}

void paintOnto (ScaledCanvas& canvas, juce::Component& window)
{
    paintOnto (canvas, window, window.getLocalBounds());
}

void EditorFullPaint (benchmark::State& state)
{
    const auto size = static_cast<int> (state.range (0));
    OpenEditor open (size);
    auto canvas = canvasFor (size, size, state);
    paintOnto (canvas, *open.editor);

    for (auto _ : state)
        paintOnto (canvas, *open.editor);

    state.SetItemsProcessed (state.iterations() * static_cast<int64_t> (canvas.image.getWidth()) * canvas.image.getHeight());
    state.SetLabel ("device pixels");
}

void EditorFirstPaintAtNewSize (benchmark::State& state)
{
    const auto size = static_cast<int> (state.range (0));
    const auto otherSize = size == 735 ? 980 : 735;
    OpenEditor open (size);
    auto canvas = canvasFor (size, size, state);
    auto otherCanvas = canvasFor (otherSize, otherSize, state);

    for (auto _ : state)
    {
        // The window shown at another size and back, as the resize button or a restore does it;
        // only the paint after coming back is timed.
        state.PauseTiming();
        open.editor->setSize (otherSize, otherSize);
        paintOnto (otherCanvas, *open.editor);
        open.editor->setSize (size, size);
        state.ResumeTiming();

        paintOnto (canvas, *open.editor);
    }
}

void EditorFirstPaintAtNewScale (benchmark::State& state)
{
    const auto size = static_cast<int> (state.range (0));
    OpenEditor open (size);
    auto canvas = canvasFor (size, size, state);
    ScaledCanvas otherCanvas (size, size, state.range (1) == 100 ? 2.0f : 1.0f);

    for (auto _ : state)
    {
        // The window shown on a display of another scale and moved back (or a host's change of
        // scale); only the paint after coming back is timed.
        state.PauseTiming();
        paintOnto (otherCanvas, *open.editor);
        state.ResumeTiming();

        paintOnto (canvas, *open.editor);
    }
}

/** Ticks the meters and repaints, in `window`, the areas the tick marks: the four widgets',
    artwork beneath included. */
void tickMeters (benchmark::State& state, OpenEditor& open, juce::Component& window)
{
    auto& editor = *open.editor;
    auto canvas = canvasFor (window, state);
    paintOnto (canvas, window);

    juce::RectangleList<int> dirty;
    for (auto* widget : std::initializer_list<juce::Component*> { &editor.inputLevelMeter, &editor.inputClipLamp,
                                                                  &editor.outputLevelMeter, &editor.outputClipLamp })
        dirty.add (window.getLocalArea (&editor, widget->getBounds()));

    float level = -30.0f;
    for (auto _ : state)
    {
        level = level > -1.0f ? -30.0f : level + 0.5f; // keeps the lamps dark: no release timers pile up
        open.processor->inputLevelDb.store (level);
        open.processor->outputLevelDb.store (level - 3.0f);
        editor.timerCallback();
        paintOnto (canvas, window, dirty);
    }
}

void EditorMeterTick (benchmark::State& state)
{
    OpenEditor open (static_cast<int> (state.range (0)));
    tickMeters (state, open, *open.editor);
}

/** The editor in the Standalone program's window, which puts it under a 30-unit bar: half a
    device pixel down at 125 % and 175 %. */
struct OpenInStandalone
{
    explicit OpenInStandalone (int size) : open (size) {}

    OpenEditor open;
    StandaloneWindow window { *open.editor };
};

void EditorInStandaloneFullPaint (benchmark::State& state)
{
    OpenInStandalone standalone (static_cast<int> (state.range (0)));
    auto canvas = canvasFor (standalone.window, state);
    paintOnto (canvas, standalone.window);

    for (auto _ : state)
        paintOnto (canvas, standalone.window);
}

void EditorInStandaloneMeterTick (benchmark::State& state)
{
    OpenInStandalone standalone (static_cast<int> (state.range (0)));
    tickMeters (state, standalone.open, standalone.window);
}

/** Every window size at scale 1; the window opens at 735, shown at each display scale; the
    largest window at the largest scale. */
void windowsAndScales (benchmark::internal::Benchmark* b)
{
    for (int size : { 980, 735, 490 })
        b->Args ({ size, 100 });
    for (int scalePercent : { 125, 150, 200 })
        b->Args ({ 735, scalePercent });
    b->Args ({ 980, 200 });
}

/** The window at the size it opens at, at the scales that put the editor under the Standalone's
    bar half a pixel off the grid (125 %, 175 %) and on it (150 %). */
void standaloneScales (benchmark::internal::Benchmark* b)
{
    for (int scalePercent : { 125, 150, 175 })
        b->Args ({ 735, scalePercent });
}
} // namespace

BENCHMARK (EditorFullPaint)->Apply (windowsAndScales)->Unit (benchmark::kMillisecond);
BENCHMARK (EditorFirstPaintAtNewSize)->Apply (windowsAndScales)->Unit (benchmark::kMillisecond);
BENCHMARK (EditorFirstPaintAtNewScale)->Apply (windowsAndScales)->Unit (benchmark::kMillisecond);
BENCHMARK (EditorMeterTick)->Apply (windowsAndScales)->Unit (benchmark::kMicrosecond);
BENCHMARK (EditorInStandaloneFullPaint)->Apply (standaloneScales)->Unit (benchmark::kMillisecond);
BENCHMARK (EditorInStandaloneMeterTick)->Apply (standaloneScales)->Unit (benchmark::kMicrosecond);
