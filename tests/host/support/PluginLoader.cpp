/*
 * Keeps one VST3 and one LV2 format object, then uses them to scan, describe and instantiate the
 * plug-in from the build folder. The format objects live in a singleton that JUCE deletes at
 * shutdown and are created lazily by formatFor. Building the LV2 format also scans the build
 * folder, and only after that can the plug-in's LV2 URI be resolved; builtIdentifier calls
 * formatFor for this reason. loadBuilt chains builtIdentifier, describe and instantiate, returning
 * null at the first step that finds nothing.
 */
#include "PluginLoader.h"

namespace PluginLoader
{
namespace
{
/** Owns the format objects until JUCE shuts down, before the message manager goes. */
class FormatRegistry : public juce::DeletedAtShutdown
{
public:
    // Resets the singleton's stored pointer, so a later getInstance() builds a new registry
    // instead of returning this deleted one.
    ~FormatRegistry() override { clearSingletonInstance(); }

    juce::AudioPluginFormat& get (Format format)
    {
        // Any format other than vst3 takes the LV2 branch below.
        if (format == Format::vst3)
        {
            if (vst3 == nullptr)
                vst3 = std::make_unique<juce::VST3PluginFormat>();
            return *vst3;
        }

        if (lv2 == nullptr)
        {
            // Reads the system's bundles, then ours from the build, once for the whole run.
            lv2 = std::make_unique<juce::LV2PluginFormat>();
            // Searched recursively and synchronously, so the bundle is known before get() returns.
            lv2->searchPathsForPlugins (juce::FileSearchPath (buildFolder (Format::lv2).getFullPathName()), true, false);
        }
        return *lv2;
    }

    // The single-threaded singleton takes no lock; it relies on every caller being on the message
    // thread.
    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (FormatRegistry)

private:
    std::unique_ptr<juce::VST3PluginFormat> vst3;
    std::unique_ptr<juce::LV2PluginFormat> lv2;
};

JUCE_IMPLEMENT_SINGLETON (FormatRegistry)
} // namespace

const char* toString (Format format) { return format == Format::vst3 ? "VST3" : "LV2"; }

std::vector<Format> allFormats() { return { Format::vst3, Format::lv2 }; }

juce::AudioPluginFormat& formatFor (Format format) { return FormatRegistry::getInstance()->get (format); }

juce::File buildFolder (Format format)
{
    // Both build macros name the bundle itself; the search path is the folder that holds it.
    return juce::File (format == Format::vst3 ? KELMOR_VST3_BUNDLE : KELMOR_LV2_BUNDLE_DIR).getParentDirectory();
}

juce::String builtIdentifier (Format format)
{
    if (format == Format::vst3)
        return juce::File (KELMOR_VST3_BUNDLE).getFullPathName();
    // Called only for its side effect: building the LV2 format loads the bundle from buildFolder,
    // so the URI returned below can be resolved.
    formatFor (format);
    return KELMOR_LV2_URI;
}

juce::StringArray scanBuildFolder (Format format)
{
    return formatFor (format).searchPathsForPlugins (juce::FileSearchPath (buildFolder (format).getFullPathName()), true, false);
}

juce::OwnedArray<juce::PluginDescription> describeBuilt (Format format)
{
    juce::OwnedArray<juce::PluginDescription> found;
    // findAllTypesForFile appends every type it finds; an empty array means the identifier was not
    // recognised.
    formatFor (format).findAllTypesForFile (found, builtIdentifier (format));
    return found;
}

std::unique_ptr<juce::PluginDescription> describe (Format format, const juce::String& fileOrIdentifier)
{
    juce::OwnedArray<juce::PluginDescription> found;
    formatFor (format).findAllTypesForFile (found, fileOrIdentifier);
    if (found.isEmpty())
        return nullptr;
    // Only the first description is copied out; any further types behind the same identifier are
    // ignored.
    return std::make_unique<juce::PluginDescription> (*found.getFirst());
}

std::unique_ptr<juce::AudioPluginInstance> instantiate (Format format,
                                                        const juce::PluginDescription& description,
                                                        double sampleRate,
                                                        int blockSize,
                                                        juce::String& error)
{
    return formatFor (format).createInstanceFromDescription (description, sampleRate, blockSize, error);
}

std::unique_ptr<juce::AudioPluginInstance> loadBuilt (Format format, double sampleRate, int blockSize)
{
    const auto description = describe (format, builtIdentifier (format));
    if (description == nullptr)
        return nullptr;

    juce::String error;
    // The error text goes nowhere; a caller only sees null when instantiation fails.
    return instantiate (format, *description, sampleRate, blockSize, error);
}
} // namespace PluginLoader
