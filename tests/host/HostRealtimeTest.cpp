// The audio thread never allocates, frees or locks inside processBlock, through each
// format's wrapper, while the host does everything else it does on its message thread.
#include "BackgroundAudio.h"
#include "FormatParam.h"

namespace
{
using PluginLoader::Format;

/** Locks per block that JUCE's own code takes around our processBlock (found with
    backtraces from the lock counter); our processBlock adds none.
    VST3: the plug-in wrapper holds the processor's callback lock (1), and JUCE's VST3 host
    locks its MIDI event list's CriticalSection on clear, clear and count (3).
    LV2: the plug-in wrapper holds the processor's callback lock (1). */
int frameworkLocksPerBlock (Format format)
{
    return format == Format::vst3 ? 4 : 1;
}

class HostRealtime : public HostedPluginTest
{
};

TEST_P (HostRealtime, ProcessBlockNeitherAllocatesNorLocks)
{
    constexpr int blockSize = 128;
    plugin->prepareToPlay (48000.0, blockSize);
    juce::MemoryBlock state;
    plugin->getStateInformation (state);

    const auto parameters = HostAudio::pluginParameters (*plugin);
    // The wrapper's first parameter change on a thread makes the C library allocate the
    // module's thread-local storage, once per thread: that belongs to the warm-up.
    BackgroundAudio audio (*plugin, blockSize, 53);
    audio.start (false);
    for (int i = 0; i < 4; ++i)
    {
        HostAudio::automate (*parameters[(size_t) i], 0.5f);
        audio.waitForWarmUpBlocks (20 * (i + 1));
    }
    audio.beginCounting();

    juce::Random random (59);
    for (int round = 0; round < 40; ++round)
    {
        // Sweeping "Reverse" changes the segment length, so segments switch at every length.
        HostAudio::setReverse (*plugin, (float) (round % 10) / 9.0f);
        HostAudio::automate (*parameters[random.nextInt (parameters.size())], random.nextFloat());
        if (round % 4 == 0)
            plugin->setStateInformation (state.getData(), (int) state.getSize());
        if (round % 8 == 0 && canOpenEditor (GetParam()))
        {
            std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
            juce::MessageManager::getInstance()->runDispatchLoopUntil (15);
        }
        audio.waitForBlocks (20);
    }
    audio.stop();

    const auto counts = audio.insideProcessBlock();
    const auto blocks = audio.blocksProcessed();
    // VST3: on the first parameter change that JUCE's wrapper passes on in a thread, the C
    // library allocates the plug-in module's thread-local storage (__tls_get_addr, from the
    // wrapper's setValueAndNotifyIfChanged), once per thread; nothing else may allocate.
    EXPECT_LE (counts.allocations, GetParam() == Format::vst3 ? 1 : 0) << "over " << blocks << " blocks";
    EXPECT_EQ (counts.frees, 0) << "over " << blocks << " blocks";
    // Blocks that carry parameter changes or follow a restore take a few more framework
    // locks (the wrappers' parameter queues); reported here, pinned down in the quiet test.
    std::printf ("[ locks    ] %s: %lld locks in %lld busy blocks (framework: %d per block)\n",
                 PluginLoader::toString (GetParam()), (long long) counts.locks, (long long) blocks, frameworkLocksPerBlock (GetParam()));
}

TEST_P (HostRealtime, QuietBlocksTakeOnlyTheFrameworksLocks)
{
    constexpr int blockSize = 128;
    HostAudio::setReverse (*plugin, 0.3f); // short segments: many switches
    plugin->prepareToPlay (48000.0, blockSize);
    BackgroundAudio audio (*plugin, blockSize, 57);
    audio.start();
    audio.waitForBlocks (3000);
    audio.stop();

    const auto counts = audio.insideProcessBlock();
    const auto blocks = audio.blocksProcessed();
    EXPECT_EQ (counts.allocations, 0);
    EXPECT_EQ (counts.frees, 0);
    if (AudioThreadCounter::locksCounted())
    {
        EXPECT_EQ (counts.locks, blocks * frameworkLocksPerBlock (GetParam())) << "over " << blocks << " blocks";
    }
}

KELMOR_FOR_EACH_FORMAT (HostRealtime);
} // namespace
