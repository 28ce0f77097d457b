// What the pedal window costs to draw, software-rendered: a full paint at each window size
// (once the background picture for that size exists), the first paint after the size changed
// (which paints that picture), and one meter tick (the timer's copy plus the repaint of the
// four small widgets it marks).
#include <benchmark/benchmark.h>

#include "PluginEditor.h"
#include "PluginProcessor.h"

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

void EditorFullPaint (benchmark::State& state)
{
    const auto size = static_cast<int> (state.range (0));
    OpenEditor open (size);
    juce::Image canvas (juce::Image::ARGB, size, size, true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        juce::Graphics g (canvas);
        open.editor->paintEntireComponent (g, true);
        benchmark::DoNotOptimize (canvas.getPixelAt (size / 2, size / 2));
    }

    state.SetItemsProcessed (state.iterations() * static_cast<int64_t> (size) * size);
    state.SetLabel ("pixels");
}

void EditorFirstPaintAtNewSize (benchmark::State& state)
{
    const auto size = static_cast<int> (state.range (0));
    const auto otherSize = size == 735 ? 980 : 735;
    OpenEditor open (size);
    juce::Image canvas (juce::Image::ARGB, size, size, true, juce::SoftwareImageType());
    juce::Image otherCanvas (juce::Image::ARGB, otherSize, otherSize, true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        // The window shown at another size and back, as the resize button or a restore does it;
        // only the paint after coming back is timed.
        state.PauseTiming();
        open.editor->setSize (otherSize, otherSize);
        {
            juce::Graphics other (otherCanvas);
            open.editor->paintEntireComponent (other, true);
        }
        open.editor->setSize (size, size);
        state.ResumeTiming();

        juce::Graphics g (canvas);
        open.editor->paintEntireComponent (g, true);
        benchmark::DoNotOptimize (canvas.getPixelAt (size / 2, size / 2));
    }
}

void EditorMeterTick (benchmark::State& state)
{
    const auto size = static_cast<int> (state.range (0));
    OpenEditor open (size);
    auto& editor = *open.editor;
    juce::Image canvas (juce::Image::ARGB, size, size, true, juce::SoftwareImageType());

    // What the window system repaints after a tick: the four widgets' areas, artwork beneath included.
    juce::RectangleList<int> dirty;
    for (auto* widget : std::initializer_list<juce::Component*> { &editor.inputLevelMeter, &editor.inputClipLamp,
                                                                  &editor.outputLevelMeter, &editor.outputClipLamp })
        dirty.add (widget->getBounds());

    float level = -30.0f;
    for (auto _ : state)
    {
        level = level > -1.0f ? -30.0f : level + 0.5f; // keeps the lamps dark: no release timers pile up
        open.processor->inputLevelDb.store (level);
        open.processor->outputLevelDb.store (level - 3.0f);
        editor.timerCallback();

        juce::Graphics g (canvas);
        g.reduceClipRegion (dirty);
        editor.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (canvas.getPixelAt (dirty.getBounds().getX(), dirty.getBounds().getY()));
    }
}
} // namespace

BENCHMARK (EditorFullPaint)->Arg (980)->Arg (735)->Arg (490)->Unit (benchmark::kMillisecond);
BENCHMARK (EditorFirstPaintAtNewSize)->Arg (980)->Arg (735)->Arg (490)->Unit (benchmark::kMillisecond);
BENCHMARK (EditorMeterTick)->Arg (980)->Arg (735)->Arg (490)->Unit (benchmark::kMicrosecond);
