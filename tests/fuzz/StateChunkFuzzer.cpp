// libFuzzer target: arbitrary bytes handed to the state restore must never crash, read out
// of bounds or leave the processor in a state that does not survive its own save and restore.
#include "PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{
void require (bool condition, const char* what)
{
    if (! condition)
    {
        std::fprintf (stderr, "state fuzzer: %s\n", what);
        std::abort();
    }
}

juce::MemoryBlock saved (EqAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

void requireSaneParameters (EqAudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        require (ranged != nullptr, "every parameter has a range");
        const auto& range = ranged->getNormalisableRange();
        const auto value = processor.valueTreeState.getRawParameterValue (ranged->paramID)->load();
        require (std::isfinite (value), "restored parameter values are numbers");
        require (value >= range.start && value <= range.end, "restored parameter values lie in their ranges");
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // A message manager on this thread, as a host has: restores here count as message-thread
    // ones. Never shut down: at exit JUCE's own statics may already be gone.
    static auto* const juceInitialiser = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceInitialiser);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    if (size > static_cast<std::size_t> (std::numeric_limits<int>::max()))
        return -1;

    EqAudioProcessor processor;
    processor.setStateInformation (data, static_cast<int> (size));

    const auto scale = processor.editorScale;
    require (scale == 0.5 || scale == 0.75 || scale == 1.0, "the window scale is one of the three");
    requireSaneParameters (processor);

    const auto chunk = saved (processor);

    // Every accepted restore leaves "size" in the tree; without it the chunk was refused.
    if (! processor.valueTreeState.state.hasProperty ("size"))
    {
        static const auto freshChunk = []
        {
            EqAudioProcessor fresh;
            return saved (fresh);
        }();
        require (chunk == freshChunk, "a refused chunk changes nothing");
        require (scale == 0.75, "a refused chunk leaves the scale alone");
        return 0;
    }

    // Whatever was taken in comes back unchanged through a save and a restore.
    EqAudioProcessor reloaded;
    reloaded.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));
    require (saved (reloaded) == chunk, "a saved state restores to the same bytes");
    require (reloaded.editorScale == scale, "a saved state restores to the same scale");
    return 0;
}
