// What a host does on its message thread while its audio thread is running the plug-in.
// These also run under ThreadSanitizer (label "threads").
#include "BackgroundAudio.h"
#include "FormatParam.h"

namespace
{
// Each test gets a plug-in already running on a BackgroundAudio thread: SetUp sets "Reverse" to
// 0.6, prepares at 48 kHz with 256-frame blocks, starts the audio and waits for four blocks. The
// test body then acts as the host's message thread, setting parameters, restoring state or opening
// editors. TearDown stops the audio and checks that blocks were processed with no non-finite or
// subnormal samples.
constexpr int blockSize = 256;

/** Lets the message thread deliver timers and async updates for a while, as a host's event loop does. */
void runMessageLoopFor (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

class HostThreads : public HostedPluginTest
{
protected:
    void SetUp() override
    {
        HostedPluginTest::SetUp();
        // A failed load has already failed the test through the base ASSERT; audio stays null, so
        // TearDown skips its checks.
        if (plugin == nullptr)
            return;
        HostAudio::setReverse (*plugin, 0.6f);
        plugin->prepareToPlay (48000.0, blockSize);
        audio = std::make_unique<BackgroundAudio> (*plugin, blockSize, 41);
        audio->start();
        audio->waitForBlocks (4);
    }

    void TearDown() override
    {
        if (audio == nullptr)
            return;
        // Stopping first lets the counters settle before they are read.
        audio->stop();
        EXPECT_GT (audio->blocksProcessed(), 0);
        EXPECT_EQ (audio->nonFiniteSamples(), 0);
        EXPECT_EQ (audio->subnormalSamples(), 0);
    }

    std::unique_ptr<juce::AudioProcessorEditor> openEditor()
    {
        // Without a display the LV2 editor cannot open, so the test carries on with no editor.
        if (! canOpenEditor (GetParam()))
            return nullptr;
        return std::unique_ptr<juce::AudioProcessorEditor> (plugin->createEditorIfNeeded());
    }

    juce::MemoryBlock savedState()
    {
        juce::MemoryBlock state;
        plugin->getStateInformation (state);
        return state;
    }

    std::unique_ptr<BackgroundAudio> audio;
};

TEST_P (HostThreads, ParametersSetFromTheMessageThreadWhileAudioRuns)
{
    const auto parameters = HostAudio::pluginParameters (*plugin);
    juce::Random random (43);
    for (int i = 0; i < 2000; ++i)
    {
        HostAudio::automate (*parameters[random.nextInt (parameters.size())], random.nextFloat());
        // One block every 100 changes, 20 in all, so the changes interleave with processing
        // instead of all landing before the next block.
        if (i % 100 == 0)
            audio->waitForBlocks (1);
    }
}

TEST_P (HostThreads, StateRestoredWhileTheEditorExists)
{
    const auto state = savedState();
    auto editor = openEditor();
    for (int i = 0; i < 50; ++i)
    {
        plugin->setStateInformation (state.getData(), (int) state.getSize());
        runMessageLoopFor (2);
    }
    audio->waitForBlocks (2);
}

TEST_P (HostThreads, EditorOpenedAndClosedWhileAudioRuns)
{
    for (int i = 0; i < 20; ++i)
    {
        auto editor = openEditor();
        runMessageLoopFor (5);
        // Destroying the editor must clear the plug-in's active editor.
        editor.reset();
        EXPECT_EQ (plugin->getActiveEditor(), nullptr);
    }
    audio->waitForBlocks (2);
}

TEST_P (HostThreads, RandomAutomationEvery10msWithTheEditorOpen)
{
    auto editor = openEditor();
    const auto parameters = HostAudio::pluginParameters (*plugin);
    juce::Random random (47);
    for (int i = 0; i < 50; ++i)
    {
        HostAudio::automate (*parameters[random.nextInt (parameters.size())], random.nextFloat());
        // 50 rounds of 10 ms each: about half a second of automation.
        runMessageLoopFor (10);
    }
}

KELMOR_FOR_EACH_FORMAT (HostThreads);
} // namespace
