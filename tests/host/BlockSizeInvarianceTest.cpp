// A host may call with any block size, and a bounce must not depend on it.
#include "FormatParam.h"
#include "HostAudio.h"

namespace
{
class BlockSizeInvariance : public ::testing::TestWithParam<PluginLoader::Format>
{
protected:
    // A fresh plugin is loaded for each render, so state left by one block size cannot reach the
    // next. When loading fails, an empty buffer comes back, and the size and channel checks in the
    // test report it.
    juce::AudioBuffer<float> renderWithBlocksOf (int blockSize, const juce::AudioBuffer<float>& input)
    {
        auto plugin = PluginLoader::loadBuilt (GetParam());
        if (plugin == nullptr)
            return {};
        HostAudio::setReverse (*plugin, 0.7f);
        // The 4096 maximum block covers every block size the test renders with: 1, 32, 480 and
        // 4096.
        plugin->prepareToPlay (48000.0, 4096);
        return HostAudio::render (*plugin, input, blockSize);
    }
};

TEST_P (BlockSizeInvariance, SameInputGivesTheSameOutputWhateverTheBlockSize)
{
    juce::Random random (37);
    juce::AudioBuffer<float> input (2, 48000);
    HostAudio::fillNoise (input, random);

    const auto reference = renderWithBlocksOf (4096, input);
    ASSERT_EQ (reference.getNumSamples(), input.getNumSamples());
    // A silent reference would make every comparison pass trivially.
    ASSERT_GT (HostAudio::peak (reference, reference.getNumSamples()), 0.0f);

    for (const int blockSize : { 1, 32, 480 })
    {
        SCOPED_TRACE (blockSize);
        const auto output = renderWithBlocksOf (blockSize, input);
        ASSERT_EQ (output.getNumChannels(), reference.getNumChannels());
        float worst = 0.0f;
        int worstIndex = 0;
        for (int channel = 0; channel < output.getNumChannels(); ++channel)
            for (int i = 0; i < output.getNumSamples(); ++i)
                if (const auto d = std::abs (output.getSample (channel, i) - reference.getSample (channel, i)); d > worst)
                    worst = d, worstIndex = i;
        // Differences up to 1e-6 are tolerated; the frame of the largest one is reported to show
        // where the outputs part.
        EXPECT_LE (worst, 1.0e-6f) << "largest difference at frame " << worstIndex;
    }
}

KELMOR_FOR_EACH_FORMAT (BlockSizeInvariance);
} // namespace
