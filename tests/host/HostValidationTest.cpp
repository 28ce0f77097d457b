// The checks the strictest public plug-in validators run, through each format's wrapper:
// scanning, repeated instantiation, every common rate and block size, odd rates, variable
// and oversized blocks, dense automation, and silence after the tail.
#include "FormatParam.h"
#include "HostAudio.h"

namespace
{
using PluginLoader::Format;

/** Processes seconds of noise at the prepared rate in blocks of blockSize; returns the faults seen. */
HostAudio::SampleFaults playNoise (juce::AudioProcessor& plugin, double rate, int blockSize, double seconds, juce::Random& random)
{
    HostAudio::SampleFaults total;
    juce::AudioBuffer<float> block (HostAudio::callbackChannels (plugin), blockSize);
    const auto blocks = std::max (1, juce::roundToInt (seconds * rate / blockSize));
    for (int i = 0; i < blocks; ++i)
    {
        HostAudio::fillNoise (block, random);
        HostAudio::process (plugin, block, blockSize);
        const auto faults = HostAudio::findFaults (block, blockSize);
        total.nonFinite += faults.nonFinite;
        total.subnormal += faults.subnormal;
    }
    return total;
}

class HostValidation : public HostedPluginTest
{
protected:
    /** Full "Reverse" drives every stage of the chain hardest: longest segments, most feedback and drive. */
    void driveHard() { HostAudio::setReverse (*plugin, 1.0f); }
};

TEST_P (HostValidation, ScanningFindsExactlyOnePluginWithItsIdentity)
{
    // A host scanning the build folder meets exactly one Kelmor Drune (LV2 hosts see the
    // system's bundles as well; ours must be there once).
    int kelmorCount = 0;
    for (const auto& identifier : PluginLoader::scanBuildFolder (GetParam()))
    {
        const auto description = PluginLoader::describe (GetParam(), identifier);
        kelmorCount += description != nullptr && description->name == "Kelmor Drune" ? 1 : 0;
    }
    EXPECT_EQ (kelmorCount, 1);

    const auto found = PluginLoader::describeBuilt (GetParam());
    ASSERT_EQ (found.size(), 1);

    const auto& description = *found.getFirst();
    EXPECT_EQ (description.name, "Kelmor Drune");
    EXPECT_EQ (description.manufacturerName, "Pellark DSP");
    EXPECT_FALSE (description.isInstrument);
    // JUCE's LV2 wrapper declares no plug-in class beyond lv2:Plugin, so LV2 hosts file it
    // under the generic "Plugin"; VST3 carries the build's "Fx|Delay".
    EXPECT_EQ (description.category, GetParam() == Format::vst3 ? "Fx|Delay" : "Plugin");
    if (GetParam() == Format::lv2)
    {
        EXPECT_EQ (description.fileOrIdentifier, KELMOR_LV2_URI);
    }
}

TEST_P (HostValidation, InstantiatesColdAndWarmAndSideBySide)
{
    juce::Random random (7);
    plugin->prepareToPlay (48000.0, 256);
    EXPECT_EQ (playNoise (*plugin, 48000.0, 256, 0.1, random).nonFinite, 0);

    // A second instance while the first lives (the module is already loaded), then one after both went.
    auto second = PluginLoader::loadBuilt (GetParam());
    ASSERT_NE (second, nullptr);
    second->prepareToPlay (48000.0, 256);
    EXPECT_EQ (playNoise (*second, 48000.0, 256, 0.1, random).nonFinite, 0);
    EXPECT_EQ (playNoise (*plugin, 48000.0, 256, 0.1, random).nonFinite, 0);

    second.reset();
    plugin.reset();
    auto third = PluginLoader::loadBuilt (GetParam());
    ASSERT_NE (third, nullptr);
    third->prepareToPlay (44100.0, 64);
    EXPECT_EQ (playNoise (*third, 44100.0, 64, 0.1, random).nonFinite, 0);
}

TEST_P (HostValidation, EveryCommonRateAndBlockSizeGivesCleanOutput)
{
    driveHard();
    juce::Random random (11);
    for (const bool releaseBetween : { true, false })
    {
        for (const double rate : { 44100.0, 48000.0, 96000.0 })
        {
            for (const int blockSize : { 64, 128, 256, 512, 1024 })
            {
                SCOPED_TRACE (juce::String (rate) + " Hz, " + juce::String (blockSize) + " frames"
                              + (releaseBetween ? ", released between" : ", prepared again without release"));
                plugin->prepareToPlay (rate, blockSize);
                const auto faults = playNoise (*plugin, rate, blockSize, 0.25, random);
                EXPECT_EQ (faults.nonFinite, 0);
                EXPECT_EQ (faults.subnormal, 0);
                if (releaseBetween)
                    plugin->releaseResources();
            }
        }
    }
}

TEST_P (HostValidation, OddAndExtremeRatesPrepareAndProcess)
{
    driveHard();
    juce::Random random (13);
    for (const double rate : { 8000.0, 22050.0, 192000.0, 384000.0, 1234.5678, 1234567.8 })
    {
        SCOPED_TRACE (juce::String (rate) + " Hz");
        plugin->prepareToPlay (rate, 512);
        const auto faults = playNoise (*plugin, rate, 512, 0.1, random);
        EXPECT_EQ (faults.nonFinite, 0);
        EXPECT_EQ (faults.subnormal, 0);
        plugin->releaseResources();
    }
}

/** Processes the given block sizes with noise and fails at the first faulty output. */
void playBlockSizes (juce::AudioProcessor& plugin, const std::vector<int>& sizes, juce::Random& random)
{
    const auto largest = *std::max_element (sizes.begin(), sizes.end());
    juce::AudioBuffer<float> block (HostAudio::callbackChannels (plugin), std::max (1, largest));
    for (const auto size : sizes)
    {
        SCOPED_TRACE (size);
        HostAudio::fillNoise (block, random);
        HostAudio::process (plugin, block, size);
        const auto faults = HostAudio::findFaults (block, size);
        ASSERT_EQ (faults.nonFinite, 0);
        ASSERT_EQ (faults.subnormal, 0);
    }
}

TEST_P (HostValidation, VariableBlocksWithinThePreparedMaximum)
{
    driveHard();
    constexpr int preparedMaximum = 512;
    plugin->prepareToPlay (48000.0, preparedMaximum);
    juce::Random random (17);

    // Hosts split blocks at automation points and loop ends, down to nothing at all.
    std::vector<int> sizes { 0, 1, 0, 1, 2, 3, preparedMaximum, preparedMaximum - 1, 1, 0 };
    for (int i = 0; i < 200; ++i)
        sizes.push_back (random.nextInt (preparedMaximum + 1));
    playBlockSizes (*plugin, sizes, random);
}

TEST_P (HostValidation, BlocksLargerThanPrepared)
{
    // Some hosts ignore the maximum they announced. VST3 forbids it (maxSamplesPerBlock is
    // a promise) and JUCE's VST3 wrapper overruns its scratch buffers when it happens, a
    // fault outside our code that no conforming VST3 host triggers: LV2 only.
    if (GetParam() == Format::vst3)
        GTEST_SKIP() << "VST3 hosts may not exceed the prepared block size";
    driveHard();
    constexpr int preparedMaximum = 512;
    plugin->prepareToPlay (48000.0, preparedMaximum);
    juce::Random random (19);
    playBlockSizes (*plugin, { 64, preparedMaximum + 1, 2 * preparedMaximum, 4 * preparedMaximum, 3 }, random);
}

TEST_P (HostValidation, DenseAutomationBetweenSmallBlocksStaysClean)
{
    constexpr int subBlock = 32;
    plugin->prepareToPlay (48000.0, subBlock);
    const auto parameters = HostAudio::pluginParameters (*plugin);
    ASSERT_EQ (parameters.size(), 4);

    juce::Random random (19);
    juce::AudioBuffer<float> block (HostAudio::callbackChannels (*plugin), subBlock);
    for (int i = 0; i < 48000 / subBlock * 2; ++i)
    {
        for (int change = random.nextInt (11); change > 0; --change)
            HostAudio::automate (*parameters[random.nextInt (parameters.size())], random.nextFloat());

        HostAudio::fillNoise (block, random);
        HostAudio::process (*plugin, block, subBlock);
        const auto faults = HostAudio::findFaults (block, subBlock);
        ASSERT_EQ (faults.nonFinite, 0) << "block " << i;
        ASSERT_EQ (faults.subnormal, 0) << "block " << i;
        ASSERT_LE (HostAudio::peak (block, subBlock), 16.0f) << "block " << i;
    }
}

TEST_P (HostValidation, SilenceAfterTheTailIsSilentAndNeverSubnormal)
{
    // Half "Reverse" feeds back about a fifth per pass, so the tail dies within seconds;
    // full "Reverse" would take minutes of audio to settle and prove nothing more here.
    constexpr double rate = 48000.0;
    constexpr int blockSize = 512;
    HostAudio::setReverse (*plugin, 0.5f);
    plugin->prepareToPlay (rate, blockSize);
    juce::Random random (23);
    EXPECT_EQ (playNoise (*plugin, rate, blockSize, 2.0, random).nonFinite, 0);

    juce::AudioBuffer<float> block (HostAudio::callbackChannels (*plugin), blockSize);
    const auto blocksPerSecond = juce::roundToInt (rate / blockSize);
    float lastSecondPeak = 0.0f;
    for (int i = 0; i < 30 * blocksPerSecond; ++i)
    {
        block.clear();
        HostAudio::process (*plugin, block, blockSize);
        ASSERT_EQ (HostAudio::findFaults (block, blockSize).subnormal, 0) << "block " << i;
        ASSERT_EQ (HostAudio::findFaults (block, blockSize).nonFinite, 0) << "block " << i;
        if (i >= 29 * blocksPerSecond)
            lastSecondPeak = std::max (lastSecondPeak, HostAudio::peak (block, blockSize));
    }
    // -180 dBFS: far below any converter's noise floor.
    EXPECT_LT (lastSecondPeak, 1.0e-9f) << "the tail should have died away within 30 s";
}

KELMOR_FOR_EACH_FORMAT (HostValidation);
} // namespace
