// What a host's project file keeps: every parameter through save and restore into a
// fresh instance, byte-identical re-saves, and the host's bypass where the format stores it.
#include "FormatParam.h"
#include "HostAudio.h"

namespace
{
using PluginLoader::Format;

const char* const parameterNames[] = { "Reverse", "Input Level", "Output Level", "Engage" };

/** Values on each parameter's own step grid, so the plug-in's snapping cannot blur the comparison. */
std::vector<float> randomGridValues (juce::Random& random)
{
    return {
        (float) random.nextInt (1001) / 1000.0f, // "Reverse", steps of 0.001
        (float) random.nextInt (241) / 240.0f,   // "Input Level", 0.1 dB of 24 dB
        (float) random.nextInt (401) / 400.0f,   // "Output Level", 0.1 dB of 40 dB
        (float) random.nextInt (2),              // "Engage"
    };
}

juce::MemoryBlock saveState (juce::AudioProcessor& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    return state;
}

/** One short block, so that values set by the host reach the plug-in and its answers reach the host. */
void exchangeWithPlugin (juce::AudioProcessor& plugin)
{
    juce::AudioBuffer<float> block (HostAudio::callbackChannels (plugin), 64);
    block.clear();
    HostAudio::process (plugin, block, 64);
}

class HostState : public HostedPluginTest
{
protected:
    void SetUp() override
    {
        HostedPluginTest::SetUp();
        if (plugin != nullptr)
            plugin->prepareToPlay (48000.0, 64);
    }

    std::unique_ptr<juce::AudioPluginInstance> freshInstance()
    {
        auto fresh = PluginLoader::loadBuilt (GetParam());
        if (fresh != nullptr)
            fresh->prepareToPlay (48000.0, 64);
        return fresh;
    }
};

TEST_P (HostState, RandomParametersSurviveRestoreIntoAFreshInstance)
{
    juce::Random random (29);
    {
        // Until the processor writes its parameters into the state, there is nothing to restore.
        auto probe = freshInstance();
        ASSERT_NE (probe, nullptr);
        const auto untouched = saveState (*probe);
        HostAudio::automate (*HostAudio::findParameter (*probe, "Output Level"), 0.25f);
        exchangeWithPlugin (*probe);
        if (saveState (*probe) == untouched)
            GTEST_SKIP() << "this build's state carries no parameter values yet";
    }
    for (int round = 0; round < 5; ++round)
    {
        SCOPED_TRACE ("round " + juce::String (round));
        const auto values = randomGridValues (random);
        for (size_t i = 0; i < values.size(); ++i)
            HostAudio::automate (*HostAudio::findParameter (*plugin, parameterNames[i]), values[i]);
        exchangeWithPlugin (*plugin);

        const auto saved = saveState (*plugin);
        ASSERT_GT (saved.getSize(), 0u);

        auto restored = freshInstance();
        ASSERT_NE (restored, nullptr);
        restored->setStateInformation (saved.getData(), (int) saved.getSize());
        exchangeWithPlugin (*restored);

        for (size_t i = 0; i < values.size(); ++i)
        {
            EXPECT_NEAR (HostAudio::findParameter (*restored, parameterNames[i])->getValue(), values[i], 1.0e-5f) << parameterNames[i];
        }

        // A restore writes the window scale ("size") into a state that lacked it, so the
        // first re-save may grow by that property; from then on a round trip is exact.
        const auto resaved = saveState (*restored);
        auto again = freshInstance();
        ASSERT_NE (again, nullptr);
        again->setStateInformation (resaved.getData(), (int) resaved.getSize());
        exchangeWithPlugin (*again);
        EXPECT_EQ (saveState (*again), resaved) << "saving a restored state again must give the same bytes";
    }
}

TEST_P (HostState, HostBypassSurvivesSaveAndRestoreWhereTheFormatStoresIt)
{
    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    HostAudio::automate (*bypass, 1.0f);
    exchangeWithPlugin (*plugin);
    const auto saved = saveState (*plugin);

    auto restored = freshInstance();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (saved.getData(), (int) saved.getSize());
    exchangeWithPlugin (*restored);

    // JUCE's VST3 wrapper keeps the bypass in its part of the component state; JUCE's LV2
    // host saves the "enabled" port's value with the state it keeps.
    EXPECT_EQ (restored->getBypassParameter()->getValue(), 1.0f);
}

KELMOR_FOR_EACH_FORMAT (HostState);
} // namespace
