// CPU cost of Kelmor Drune against Debian's Calf Reverse Delay, loaded through the same
// JUCE host and fed the same 60 s of stereo noise at 48 kHz in 512-frame blocks, with
// comparable settings: fully wet reverse playback with strong feedback. Also our VST3 build
// and the bare engine, to show what the wrappers and the audio path add.
//
//   KelmorPeerBenchmark [runs per subject, default 3]
#include "HostAudio.h"
#include "PluginLoader.h"
#include "ReverseDelay.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int seconds = 60;
const char* const calfReverseDelayUri = "http://calf.sourceforge.net/plugins/ReverseDelay";

double threadCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return (double) now.tv_sec + (double) now.tv_nsec * 1.0e-9;
}

/** A subject prepares itself for a run and then processes one block in place. */
struct Subject
{
    const char* name;
    std::function<bool()> prepare;
    std::function<void (juce::AudioBuffer<float>&)> processBlock;
};

/** CPU seconds per second of audio for one run over the whole input. */
double measure (Subject& subject, const juce::AudioBuffer<float>& input)
{
    juce::AudioBuffer<float> block (2, blockSize);
    const auto start = threadCpuSeconds();
    for (int offset = 0; offset + blockSize <= input.getNumSamples(); offset += blockSize)
    {
        for (int channel = 0; channel < 2; ++channel)
            block.copyFrom (channel, 0, input, channel, offset, blockSize);
        subject.processBlock (block);
    }
    return (threadCpuSeconds() - start) / seconds;
}

bool setByName (juce::AudioProcessor& processor, const juce::String& name, float normalised)
{
    if (auto* parameter = HostAudio::findParameter (processor, name))
    {
        parameter->setValueNotifyingHost (normalised);
        return true;
    }
    std::printf ("  no parameter \"%s\" in %s\n", name.toRawUTF8(), processor.getName().toRawUTF8());
    return false;
}

/** A plug-in subject; each run starts from a freshly prepared instance with the settings applied. */
Subject pluginSubject (const char* name,
                       std::unique_ptr<juce::AudioPluginInstance>& holder,
                       std::function<std::unique_ptr<juce::AudioPluginInstance>()> load,
                       std::function<bool (juce::AudioProcessor&)> configure)
{
    return { name,
             [&holder, load, configure]
             {
                 holder = load();
                 if (holder == nullptr)
                     return false;
                 holder->enableAllBuses();
                 const auto ok = configure (*holder);
                 holder->prepareToPlay (sampleRate, blockSize);
                 // One block lets the settings reach the plug-in before timing starts.
                 juce::AudioBuffer<float> warmUp (HostAudio::callbackChannels (*holder), blockSize);
                 warmUp.clear();
                 HostAudio::process (*holder, warmUp, blockSize);
                 return ok;
             },
             [&holder] (juce::AudioBuffer<float>& block) { HostAudio::process (*holder, block, blockSize); } };
}

bool configureKelmor (juce::AudioProcessor& plugin)
{
    // Full "Reverse": two-beat reversed segments, wet 0.62, feedback 0.86.
    return setByName (plugin, "Reverse", 1.0f);
}

bool configureCalf (juce::AudioProcessor& plugin)
{
    // Dry/Wet runs from -1 (dry) to +1 (wet); feedback 0.86 matches ours at full "Reverse".
    return setByName (plugin, "Dry/Wet", 1.0f) && setByName (plugin, "Feedback", 0.86f);
}

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main (int argc, char** argv)
{
    const auto runs = argc > 1 ? std::max (1, std::atoi (argv[1])) : 3;
    juce::ScopedJuceInitialiser_GUI juce;

    juce::AudioBuffer<float> input (2, seconds * (int) sampleRate);
    juce::Random random (61);
    HostAudio::fillNoise (input, random, 0.5f);

    std::unique_ptr<juce::AudioPluginInstance> kelmorLv2, calfLv2, kelmorVst3;
    ReverseDelay engine;

    using PluginLoader::Format;
    std::vector<Subject> subjects {
        pluginSubject ("Kelmor Drune LV2", kelmorLv2, [] { return PluginLoader::loadBuilt (Format::lv2, sampleRate, blockSize); }, configureKelmor),
        pluginSubject ("Calf Reverse Delay LV2", calfLv2,
                       []() -> std::unique_ptr<juce::AudioPluginInstance>
                       {
                           const auto description = PluginLoader::describe (Format::lv2, calfReverseDelayUri);
                           if (description == nullptr)
                               return nullptr;
                           juce::String error;
                           return PluginLoader::instantiate (Format::lv2, *description, sampleRate, blockSize, error);
                       },
                       configureCalf),
        pluginSubject ("Kelmor Drune VST3", kelmorVst3, [] { return PluginLoader::loadBuilt (Format::vst3, sampleRate, blockSize); }, configureKelmor),
        { "ReverseDelay engine alone",
          [&engine]
          {
              engine.prepare (sampleRate);
              engine.setMixTarget (1.0f);
              return true;
          },
          [&engine] (juce::AudioBuffer<float>& block)
          {
              auto* left = block.getWritePointer (0);
              auto* right = block.getWritePointer (1);
              for (int i = 0; i < block.getNumSamples(); ++i)
              {
                  const auto wet = engine.processFrame (left[i], right[i], 80.0);
                  left[i] = wet.left;
                  right[i] = wet.right;
              }
          } },
    };

    std::printf ("%d s of stereo noise at %.0f Hz in %d-frame blocks, %d runs each\n", seconds, sampleRate, blockSize, runs);
    std::printf ("figures: CPU seconds per second of audio (lower is better)\n\n");

    std::vector<double> medians;
    for (auto& subject : subjects)
    {
        std::vector<double> results;
        for (int run = 0; run < runs; ++run)
        {
            if (! subject.prepare())
            {
                std::printf ("%-28s could not be loaded or configured\n", subject.name);
                results.clear();
                break;
            }
            results.push_back (measure (subject, input));
        }
        medians.push_back (results.empty() ? 0.0 : median (results));

        std::printf ("%-28s", subject.name);
        for (const auto r : results)
            std::printf ("  %.5f", r);
        std::printf ("   median %.5f\n", medians.back());
    }

    kelmorLv2.reset();
    calfLv2.reset();
    kelmorVst3.reset();

    if (medians[0] > 0.0 && medians[1] > 0.0)
        std::printf ("\nKelmor Drune LV2 / Calf Reverse Delay LV2 = %.2f (below 1: we are cheaper)\n", medians[0] / medians[1]);
    return medians[0] > 0.0 && medians[1] > 0.0 ? 0 : 1;
}
