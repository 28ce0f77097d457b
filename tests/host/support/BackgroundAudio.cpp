#include "BackgroundAudio.h"

BackgroundAudio::BackgroundAudio (juce::AudioProcessor& processorToRun, int blockSizeToUse, juce::int64 seed)
    : processor (processorToRun), blockSize (blockSizeToUse), random (seed)
{
}

BackgroundAudio::~BackgroundAudio() { stop(); }

void BackgroundAudio::start (bool countAtOnce)
{
    countingRequested = countAtOnce;
    running = true;
    thread = std::thread ([this] { run(); });
}

void BackgroundAudio::stop()
{
    running = false;
    if (thread.joinable())
        thread.join();
}

void BackgroundAudio::waitForBlocks (int count) const
{
    const auto target = blocks.load() + count;
    while (blocks.load() < target && running.load())
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
}

void BackgroundAudio::waitForWarmUpBlocks (int count) const
{
    while (warmUpDone.load() < count && running.load())
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
}

void BackgroundAudio::run()
{
    // Everything the block needs exists before counting starts, as in a host's callback.
    juce::AudioBuffer<float> block (HostAudio::callbackChannels (processor), blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (256);

    // A host's audio thread lives long: what happens only on its first blocks (the C
    // library giving a freshly loaded module its thread-local storage, for one) is not
    // counted against each block.
    while (running.load() && (warmUpDone.load() < warmUpBlocks || ! countingRequested.load()))
    {
        HostAudio::fillNoise (block, random);
        processor.processBlock (block, midi);
        midi.clear();
        ++warmUpDone;
        std::this_thread::yield();
    }

    AudioThreadCounter::ScopedAudioThread audioThread;

    while (running.load())
    {
        {
            AudioThreadCounter::ScopedAudioThread::Pause notOurs;
            HostAudio::fillNoise (block, random);
            midi.clear();
        }

        processor.processBlock (block, midi);

        {
            AudioThreadCounter::ScopedAudioThread::Pause notOurs;
            const auto faults = HostAudio::findFaults (block, blockSize);
            nonFinite += faults.nonFinite;
            subnormal += faults.subnormal;
            ++blocks;
        }
        std::this_thread::yield();
    }

    counted = audioThread.counts();
}
