#include "AudioThreadCounter.h"
#include "AudioPathFixture.h"

using namespace AudioPathTesting;

namespace
{
class AudioThread : public PreparedProcessor, public ::testing::WithParamInterface<int>
{
protected:
    void TearDown() override { processor.setPlayHead (nullptr); }

    FakePlayHead playHead;
};
} // namespace

// Blocks shorter and longer than prepared, through both entry points, with the mix and the
// gains moving, a tempo arriving and segment switches happening: nothing is allocated or freed.
TEST_P (AudioThread, ProcessesWithoutAllocating)
{
    const auto blockSize = GetParam();
    playHead.bpm = 400.0;
    processor.setPlayHead (&playHead);
    setParameter (processor, ParamIDs::reverseMix, 1.0f);
    setParameter (processor, ParamIDs::inputGain, -6.0f);
    setParameter (processor, ParamIDs::outputGain, 3.0f);

    // Prepared before counting: the test's own buffers.
    // At 400 BPM the first segments are 1800 frames: run past two switches.
    const auto rounds = std::max (3, 2400 / blockSize);
    auto blocks = noise (2, 2 * blockSize);
    juce::AudioBuffer<float> blockA (blocks.getArrayOfWritePointers(), 2, 0, blockSize);
    juce::AudioBuffer<float> blockB (blocks.getArrayOfWritePointers(), 2, blockSize, blockSize);
    const auto* dryStorage = processor.dryBuffer.getReadPointer (0);

    AudioThreadCounter::Counts counts;
    {
        AudioThreadCounter::ScopedAudioThread count;
        for (int i = 0; i < rounds; ++i)
        {
            processor.processBlock (blockA, midi);
            processor.processBlockBypassed (blockB, midi);
        }
        blockA.clear();
        processor.processBlock (blockA, midi);
        counts = count.counts();
    }
    EXPECT_EQ (counts.allocations, 0);
    EXPECT_EQ (counts.frees, 0);

    // Nor may the dry buffer grow into new storage for the long blocks.
    EXPECT_EQ (processor.dryBuffer.getReadPointer (0), dryStorage);
    EXPECT_EQ (processor.dryBuffer.getNumSamples(), preparedBlockSize);
}

INSTANTIATE_TEST_SUITE_P (AudioPath, AudioThread, ::testing::Values (1, 7, 512, 8192),
                          [] (const auto& testCase) { return "Block" + std::to_string (testCase.param); });
