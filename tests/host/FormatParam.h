#pragma once

#include "PluginLoader.h"

#include <gtest/gtest.h>

/** Names parametrised tests after the format, e.g. "Formats/HostProperties.Name/VST3". */
struct FormatName
{
    std::string operator() (const ::testing::TestParamInfo<PluginLoader::Format>& info) const
    {
        return PluginLoader::toString (info.param);
    }
};

/** Runs a test suite once per plug-in format the build ships. */
#define KELMOR_FOR_EACH_FORMAT(Suite) \
    INSTANTIATE_TEST_SUITE_P (Formats, Suite, ::testing::ValuesIn (PluginLoader::allFormats()), FormatName())

/** JUCE's LV2 host embeds the plug-in's X11 window and needs a display for it; scripts/test runs
    these tests without one, so there the LV2 editor checks are skipped. The VST3 plug-in builds
    its editor without a display. */
inline bool canOpenEditor (PluginLoader::Format format)
{
    return format == PluginLoader::Format::vst3 || juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
}

/** A fixture holding one freshly loaded instance of our built plug-in in the format under test. */
class HostedPluginTest : public ::testing::TestWithParam<PluginLoader::Format>
{
protected:
    void SetUp() override
    {
        plugin = PluginLoader::loadBuilt (GetParam());
        ASSERT_NE (plugin, nullptr) << "the " << PluginLoader::toString (GetParam()) << " build does not load";
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
};
