// What a host reads from the plug-in before it plays a note: identity, parameters,
// tail, latency, programs and channel layouts, through each format's real wrapper.
#include "FormatParam.h"
#include "HostAudio.h"

namespace
{
using PluginLoader::Format;
using Layout = juce::AudioProcessor::BusesLayout;

Layout makeLayout (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output)
{
    Layout layout;
    layout.inputBuses.add (input);
    layout.outputBuses.add (output);
    return layout;
}

struct ExpectedParameter
{
    const char* name;
    float defaultValue;
};

// Our order and display names; defaults normalised (gains of 0 dB sit mid-range).
const std::vector<ExpectedParameter> ourOrder = {
    { "Reverse", 0.0f },
    { "Input Level", 0.5f },
    { "Output Level", 0.5f },
    { "Engage", 1.0f },
};

/** The order JUCE's host lists the parameters in. VST3 keeps ours. For LV2 it sorts them by
    their URIs (the plug-in's URI, then the ID with a space written as "_20"), since lilv hands
    the bundle's patch parameters out in no fixed order; other LV2 hosts have orders of their
    own. */
std::vector<ExpectedParameter> hostOrder (Format format)
{
    if (format == Format::vst3)
        return ourOrder;
    return { ourOrder[3], ourOrder[1], ourOrder[2], ourOrder[0] }; // "engaged", "input gain", "output gain", "reverse mix"
}

class HostProperties : public HostedPluginTest
{
};

TEST_P (HostProperties, IdentifiesItselfAsKelmorDruneWithoutMidi)
{
    EXPECT_EQ (plugin->getName(), "Kelmor Drune");
    EXPECT_EQ (plugin->getPluginDescription().manufacturerName, "Pellark DSP");
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_FALSE (plugin->isMidiEffect());
    EXPECT_FALSE (plugin->getPluginDescription().isInstrument);
    EXPECT_TRUE (plugin->hasEditor());
}

TEST_P (HostProperties, ListsTheFourParametersInOrderWithDefaults)
{
    const auto parameters = HostAudio::pluginParameters (*plugin);
    const auto expected = hostOrder (GetParam());
    ASSERT_EQ (parameters.size(), (int) expected.size());

    for (int i = 0; i < parameters.size(); ++i)
    {
        SCOPED_TRACE (expected[(size_t) i].name);
        auto* parameter = parameters[i];
        EXPECT_EQ (parameter->getName (1024), expected[(size_t) i].name);
        EXPECT_FLOAT_EQ (parameter->getDefaultValue(), expected[(size_t) i].defaultValue);
        EXPECT_FLOAT_EQ (parameter->getValue(), expected[(size_t) i].defaultValue);
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_FALSE (parameter->isMetaParameter());
    }

    // Both wrappers add the host's bypass (VST3 "Bypass" last, LV2's "enabled" port first);
    // it must never be one of ours.
    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    EXPECT_EQ (plugin->getParameters().size(), 5);
    EXPECT_EQ (plugin->getParameters().indexOf (bypass), GetParam() == Format::vst3 ? 4 : 0);
    EXPECT_FLOAT_EQ (bypass->getValue(), 0.0f);
}

struct TextCase
{
    const char* name;
    float normalised;
    const char* vst3Text; // the plug-in's own text, which VST3 asks for
    const char* lv2Text;  // LV2 has no text call: the host prints the value in the declared range
};

const TextCase textCases[] = {
    { "Reverse", 0.0f, "0.000", "0" },          { "Reverse", 1.0f, "1.000", "1" },
    { "Reverse", 0.25f, "0.250", "0.25" },      { "Input Level", 0.5f, "0.0", "0" },
    { "Input Level", 0.0f, "-12.0", "-12" },    { "Input Level", 1.0f, "12.0", "12" },
    { "Output Level", 0.5f, "0.0", "0" },       { "Output Level", 0.0f, "-20.0", "-20" },
    { "Output Level", 0.75f, "10.0", "10" },    { "Engage", 1.0f, "On", "On" },
    { "Engage", 0.0f, "Off", "Off" },
};

TEST_P (HostProperties, ParameterTextConvertsBothWays)
{
    for (const auto& c : textCases)
    {
        const auto text = GetParam() == Format::vst3 ? c.vst3Text : c.lv2Text;
        SCOPED_TRACE (juce::String (c.name) + " " + text);
        auto* parameter = HostAudio::findParameter (*plugin, c.name);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getText (c.normalised, 1024), text);
        EXPECT_NEAR (parameter->getValueForText (text), c.normalised, 1.0e-4f);
    }
}

TEST_P (HostProperties, ReportsTailLatencyAndOneUnnamedProgram)
{
    for (const auto rate : { 44100.0, 96000.0 })
    {
        SCOPED_TRACE (rate);
        plugin->prepareToPlay (rate, 512);
        // VST3 passes the 600 s on as a sample count at the current rate. LV2 has no tail
        // property at all, so an LV2 host sees none (JUCE's reports 0).
        const auto expectedTail = GetParam() == Format::vst3 ? 600.0 : 0.0;
        EXPECT_DOUBLE_EQ (plugin->getTailLengthSeconds(), expectedTail);
        EXPECT_EQ (plugin->getLatencySamples(), 0);
        plugin->releaseResources();
    }

    // JUCE's VST3 wrapper exports a program list only for two programs or more, so a VST3
    // host sees none; LV2 lists the single program as one preset with an empty name.
    EXPECT_EQ (plugin->getNumPrograms(), GetParam() == Format::vst3 ? 0 : 1);
    EXPECT_EQ (plugin->getCurrentProgram(), 0);
    if (GetParam() == Format::lv2)
    {
        EXPECT_EQ (plugin->getProgramName (0), "");
    }
}

struct LayoutCase
{
    const char* label;
    juce::AudioChannelSet input;
    juce::AudioChannelSet output;
    bool accepted;
};

std::vector<LayoutCase> layoutCases()
{
    using Set = juce::AudioChannelSet;
    return {
        { "mono to mono", Set::mono(), Set::mono(), true },
        { "mono to stereo", Set::mono(), Set::stereo(), true },
        { "stereo to stereo", Set::stereo(), Set::stereo(), true },
        { "stereo to mono", Set::stereo(), Set::mono(), false },
        { "disabled input", Set::disabled(), Set::stereo(), false },
        { "disabled output", Set::stereo(), Set::disabled(), false },
        { "three channels in", Set::createLCR(), Set::stereo(), false },
        { "three channels out", Set::stereo(), Set::createLCR(), false },
        { "quad", Set::quadraphonic(), Set::quadraphonic(), false },
        { "5.1", Set::create5point1(), Set::create5point1(), false },
        { "discrete pair in", Set::discreteChannels (2), Set::stereo(), false },
        { "discrete pair out", Set::stereo(), Set::discreteChannels (2), false },
    };
}

/** LV2 ports are fixed in the bundle's description, so an LV2 host can only run it in stereo.
    A VST3 host may switch a bus off whatever the plug-in says: JUCE's wrapper then keeps our
    layout and feeds the processor silence for that bus, so switching off is never refused. */
bool hostSeesAccepted (Format format, const LayoutCase& c, bool isOriginal)
{
    if (format == Format::lv2)
        return isOriginal;
    if (c.input.isDisabled() || c.output.isDisabled())
        return true;
    return c.accepted;
}

TEST_P (HostProperties, AcceptsOnlyMonoAndStereoLayouts)
{
    const auto original = plugin->getBusesLayout();
    EXPECT_EQ (original, makeLayout (juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo()));

    for (const auto& c : layoutCases())
    {
        SCOPED_TRACE (c.label);
        const auto layout = makeLayout (c.input, c.output);
        const auto expected = hostSeesAccepted (GetParam(), c, layout == original);
        EXPECT_EQ (plugin->checkBusesLayoutSupported (layout), expected);
        EXPECT_EQ (plugin->setBusesLayout (layout), expected);

        EXPECT_EQ (plugin->getBusesLayout(), expected ? layout : original) << "a refused layout must change nothing";

        if (expected)
        {
            // The accepted layout must also play.
            plugin->prepareToPlay (48000.0, 256);
            juce::AudioBuffer<float> block (std::max (1, HostAudio::callbackChannels (*plugin)), 256);
            juce::Random random (3);
            HostAudio::fillNoise (block, random);
            HostAudio::process (*plugin, block, 256);
            EXPECT_EQ (HostAudio::findFaults (block, 256).nonFinite, 0);
            plugin->releaseResources();
        }

        ASSERT_TRUE (plugin->setBusesLayout (original));
        EXPECT_EQ (plugin->getBusesLayout(), original);
    }
}

KELMOR_FOR_EACH_FORMAT (HostProperties);
} // namespace
