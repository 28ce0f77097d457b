// Renders the pedal window for people to look at: scripts/render-editor runs this with
// KELMOR_RENDER_DIR set and writes the PNGs into docs/. Skipped in the normal test run.
#include <gtest/gtest.h>

#include "PluginEditor.h"
#include "PluginProcessor.h"

#include <memory>
#include <vector>

namespace
{
// One named state of the pedal: parameter values, bypass and meter levels. It is rendered once for
// each width in sizes.
struct Look
{
    const char* name;
    std::vector<int> sizes;
    float mix, inputGain, outputGain;
    bool engaged;
    float inputLevelDb, outputLevelDb;
};

// Sets each parameter through its normalized value, since setValueNotifyingHost takes 0 to 1, and
// convertTo0to1 maps a value such as -3 in that parameter's own range. Engaged becomes 1 or 0.
void dialIn (EqAudioProcessor& processor, const Look& look)
{
    auto& state = processor.valueTreeState;
    const std::pair<const char*, float> settings[] = { { "reverse mix", look.mix }, { "input gain", look.inputGain },
                                                       { "output gain", look.outputGain }, { "engaged", look.engaged ? 1.0f : 0.0f } };
    for (const auto& [id, value] : settings)
        state.getParameter (id)->setValueNotifyingHost (state.getParameter (id)->convertTo0to1 (value));

    // Meter levels go straight into the processor, because no audio is processed here.
    processor.inputLevelDb.store (look.inputLevelDb);
    processor.outputLevelDb.store (look.outputLevelDb);
}
} // namespace

TEST (EditorRender, WritesThePedalAtEverySize)
{
    const auto directory = juce::SystemStats::getEnvironmentVariable ("KELMOR_RENDER_DIR", {});
    if (directory.isEmpty())
        GTEST_SKIP() << "set KELMOR_RENDER_DIR (scripts/render-editor does) to write the renders";

    const juce::File outputDirectory (directory);
    ASSERT_TRUE (outputDirectory.createDirectory());

    // Only the engaged look is drawn at all three widths.
    const Look looks[] = {
        { "engaged", { 980, 735, 490 }, 0.62f, -3.0f, 2.0f, true, -14.0f, 0.5f },
        { "bypassed", { 735 }, 0.0f, 0.0f, 0.0f, false, -100.0f, -100.0f },
        { "full", { 735 }, 1.0f, 12.0f, -20.0f, true, 3.0f, -6.0f },
    };

    for (const auto& look : looks)
    {
        for (int size : look.sizes)
        {
            EqAudioProcessor processor;
            // Scale is relative to a 980-pixel width, so 735 gives 0.75. It must be set before the
            // editor is created for the width check below to hold.
            processor.editorScale = size / 980.0;
            dialIn (processor, look);
            // The editor is declared after the processor, so it is destroyed first.
            std::unique_ptr<EqAudioProcessorEditor> editor (dynamic_cast<EqAudioProcessorEditor*> (processor.createEditorIfNeeded()));
            ASSERT_EQ (editor->getWidth(), size);
            // Called directly so one refresh runs before the snapshot.
            editor->timerCallback();

            // A scale of 1.0 keeps the image size pixels wide.
            const auto image = editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f);
            // For example, editor-engaged-980.png.
            const auto file = outputDirectory.getChildFile (juce::String ("editor-") + look.name + "-" + juce::String (size) + ".png");
            // Deleted first because FileOutputStream appends to an existing file.
            file.deleteFile();
            juce::FileOutputStream stream (file);
            ASSERT_TRUE (stream.openedOk()) << file.getFullPathName();
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
        }
    }
}
