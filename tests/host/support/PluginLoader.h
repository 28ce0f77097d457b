#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

/** Loads plug-ins through JUCE's own hosting classes, as a DAW on Linux would.
    Every function here runs on the message thread. */
namespace PluginLoader
{
enum class Format
{
    vst3,
    lv2
};

const char* toString (Format format);

/** The formats in which the build ships Kelmor Drune. */
std::vector<Format> allFormats();

/** One long-lived format object per kind: LV2's reads every installed bundle when it is built. */
juce::AudioPluginFormat& formatFor (Format format);

/** The folder holding our built bundle, as a host's plug-in search path. */
juce::File buildFolder (Format format);

/** What a host hands findAllTypesForFile for our build: the VST3 bundle's path, or the LV2
    plug-in URI (the LV2 format has loaded the bundle from buildFolder by then). */
juce::String builtIdentifier (Format format);

/** A host's scan of the build folder: the identifiers of every plug-in it finds there. */
juce::StringArray scanBuildFolder (Format format);

/** Every plug-in type the format finds behind our built identifier. */
juce::OwnedArray<juce::PluginDescription> describeBuilt (Format format);

/** Finds one plug-in by its file or identifier; fails the calling test when there is none. */
std::unique_ptr<juce::PluginDescription> describe (Format format, const juce::String& fileOrIdentifier);

/** Instantiates from a description; returns null and sets the error when the format cannot. */
std::unique_ptr<juce::AudioPluginInstance> instantiate (Format format,
                                                        const juce::PluginDescription& description,
                                                        double sampleRate,
                                                        int blockSize,
                                                        juce::String& error);

/** Our own plug-in from the built bundle; null when it does not load. */
std::unique_ptr<juce::AudioPluginInstance> loadBuilt (Format format, double sampleRate = 48000.0, int blockSize = 512);
} // namespace PluginLoader
