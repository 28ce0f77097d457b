#include "BackgroundAudio.h"

BackgroundAudio::BackgroundAudio (juce::AudioProcessor& processorToRun, int blockSizeToUse, juce::int64 seed)
    : processor (processorToRun), blockSize (blockSizeToUse), random (seed)
{
}

BackgroundAudio::~BackgroundAudio() { stop(); }

void BackgroundAudio::start()
{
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

void BackgroundAudio::run()
{
    // Everything the block needs exists before counting starts, as in a host's callback.
    juce::AudioBuffer<float> block (HostAudio::callbackChannels (processor), blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (256);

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
