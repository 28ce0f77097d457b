#pragma once

#include "AudioThreadCounter.h"
#include "HostAudio.h"

#include <atomic>
#include <thread>

/** A host's audio callback on its own thread: processes noise blocks through a prepared
    processor until stopped, checking every output block and counting what the thread
    allocates and locks while inside processBlock. */
class BackgroundAudio
{
public:
    BackgroundAudio (juce::AudioProcessor& processorToRun, int blockSizeToUse, juce::int64 seed);
    ~BackgroundAudio();

    /** Starts the thread. Counting begins after a few warm-up blocks, or, with countAtOnce
        false, only once beginCounting() is called (so a test can warm the thread up first). */
    void start (bool countAtOnce = true);
    void beginCounting() { countingRequested = true; }
    /** Blocks until this many warm-up blocks have been processed. */
    void waitForWarmUpBlocks (int count) const;
    void stop();

    /** Blocks until the audio thread has processed at least this many more counted blocks. */
    void waitForBlocks (int count) const;

    juce::int64 blocksProcessed() const { return blocks.load(); }
    juce::int64 nonFiniteSamples() const { return nonFinite.load(); }
    juce::int64 subnormalSamples() const { return subnormal.load(); }

    /** What processBlock did on the audio thread, summed over every block so far (valid after stop()). */
    AudioThreadCounter::Counts insideProcessBlock() const { return counted; }

private:
    void run();

    juce::AudioProcessor& processor;
    const int blockSize;
    static constexpr int warmUpBlocks = 16;
    juce::Random random;
    std::thread thread;
    std::atomic<bool> running { false };
    std::atomic<bool> countingRequested { false };
    std::atomic<int> warmUpDone { 0 };
    std::atomic<juce::int64> blocks { 0 };
    std::atomic<juce::int64> nonFinite { 0 };
    std::atomic<juce::int64> subnormal { 0 };
    AudioThreadCounter::Counts counted;
};
