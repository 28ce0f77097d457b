// The processor itself, without a format wrapper, on a real second thread: processBlock
// never allocates, frees or locks, and the message thread can do everything a host and the
// editor do meanwhile. The "Threads" suite also runs under ThreadSanitizer.
#include "AudioThreadCounter.h"
#include "BackgroundAudio.h"
#include "PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
constexpr int blockSize = 128;

class ProcessorOnAudioThread : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HostAudio::setReverse (processor, 0.6f);
        processor.prepareToPlay (48000.0, blockSize);
        processor.getStateInformation (state);
        audio.start();
        audio.waitForBlocks (4);
    }

    void TearDown() override
    {
        audio.stop();
        EXPECT_GT (audio.blocksProcessed(), 0);
        EXPECT_EQ (audio.nonFiniteSamples(), 0);
        EXPECT_EQ (audio.subnormalSamples(), 0);
    }

    /** What the message loop would deliver to an open editor: its meter timer. */
    static void deliverEditorTimer (juce::AudioProcessorEditor* editor)
    {
        if (auto* timer = dynamic_cast<juce::Timer*> (editor))
            timer->timerCallback();
    }

    /** One host action per round, the kinds a session mixes: automation, restores, editor use. */
    void hostRound (int round, juce::Random& random)
    {
        HostAudio::setReverse (processor, (float) (round % 10) / 9.0f);
        const auto parameters = processor.getParameters();
        HostAudio::automate (*parameters[random.nextInt (parameters.size())], random.nextFloat());
        if (round % 4 == 0)
            processor.setStateInformation (state.getData(), (int) state.getSize());
        if (round % 8 == 0)
        {
            std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
            deliverEditorTimer (editor.get());
        }
    }

    EqAudioProcessor processor;
    juce::MemoryBlock state;
    BackgroundAudio audio { processor, blockSize, 67 };
};

class ProcessorRealtime : public ProcessorOnAudioThread
{
};

TEST_F (ProcessorRealtime, ProcessBlockNeitherAllocatesNorLocks)
{
    juce::Random random (71);
    for (int round = 0; round < 40; ++round)
    {
        hostRound (round, random);
        audio.waitForBlocks (20);
    }
    audio.stop();

    const auto counts = audio.insideProcessBlock();
    EXPECT_EQ (counts.allocations, 0) << "over " << audio.blocksProcessed() << " blocks";
    EXPECT_EQ (counts.frees, 0);
    if (AudioThreadCounter::locksCounted())
    {
        EXPECT_EQ (counts.locks, 0);
    }
}

class ProcessorThreads : public ProcessorOnAudioThread
{
};

TEST_F (ProcessorThreads, HostAndEditorWorkWhileAudioRuns)
{
    juce::Random random (73);
    for (int round = 0; round < 200; ++round)
    {
        hostRound (round, random);
        if (round % 20 == 0)
            audio.waitForBlocks (1);
    }
}

TEST_F (ProcessorThreads, StateRestoredAndAutomatedWithTheEditorOpen)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    juce::Random random (79);
    const auto parameters = processor.getParameters();
    for (int i = 0; i < 100; ++i)
    {
        HostAudio::automate (*parameters[random.nextInt (parameters.size())], random.nextFloat());
        if (i % 10 == 0)
            processor.setStateInformation (state.getData(), (int) state.getSize());
        deliverEditorTimer (editor.get());
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
}
} // namespace
