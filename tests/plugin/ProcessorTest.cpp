/*
 * Checks EqAudioProcessor as a host sees it without playing audio: its fixed answers, its single
 * program that ignores every program call, the state tree and members a fresh instance starts
 * with, its four parameters in host order with their ranges and step snapping, and which bus
 * layouts it accepts. Each test builds its own processor, so no state passes from one test to the
 * next. makeLayout turns two lists of channel sets into a BusesLayout for the layout tests.
 */
#include <gtest/gtest.h>

#include "PluginProcessor.h"

namespace
{
using Set = juce::AudioChannelSet;

// Buses are added in list order, so the first entry of each list becomes bus 0; an empty list
// gives a side with no bus at all, which the "no input bus" and "no output bus" cases rely on.
EqAudioProcessor::BusesLayout makeLayout (std::initializer_list<Set> inputs, std::initializer_list<Set> outputs)
{
    EqAudioProcessor::BusesLayout layout;
    for (const auto& s : inputs)
        layout.inputBuses.add (s);
    for (const auto& s : outputs)
        layout.outputBuses.add (s);
    return layout;
}
} // namespace

TEST (Processor, AnswersTheHostsFixedQuestions)
{
    EqAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Kelmor Drune");
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), 600.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    // Index 5 lies past the single program, yet it still answers an empty name rather than
    // failing.
    EXPECT_EQ (processor.getProgramName (0), "");
    EXPECT_EQ (processor.getProgramName (5), "");
    EXPECT_EQ (processor.getLatencySamples(), 0);
}

TEST (Processor, ProgramCallsChangeNothing)
{
    EqAudioProcessor processor;
    // Negative and far out-of-range indices are mixed with valid ones; every call must leave
    // program 0 current and every name empty, and the program count is still 1 after the loop.
    for (int index : { -1, 0, 1, 5, 1000 })
    {
        processor.setCurrentProgram (index);
        processor.changeProgramName (index, "Renamed");
        EXPECT_EQ (processor.getCurrentProgram(), 0);
        EXPECT_EQ (processor.getProgramName (index), "");
    }
    EXPECT_EQ (processor.getNumPrograms(), 1);
}

TEST (Processor, FreshStateAndMembers)
{
    EqAudioProcessor processor;
    const auto& state = processor.valueTreeState.state;
    EXPECT_EQ (state.getType().toString(), "ReverseDrune");
    // Property order is checked as well as the values: presetName at index 0, version at index 1,
    // and nothing else, so no "size" exists until something writes one.
    EXPECT_EQ (state.getPropertyName (0).toString(), "presetName");
    EXPECT_EQ (state.getPropertyName (1).toString(), "version");
    EXPECT_EQ (state.getNumProperties(), 2);
    EXPECT_EQ (state.getProperty ("presetName").toString(), "Default");
    EXPECT_EQ (state.getProperty ("version").toString(), "1.0.0");
    EXPECT_FALSE (state.hasProperty ("size"));

    EXPECT_DOUBLE_EQ (processor.editorScale, 0.75);
    EXPECT_FLOAT_EQ (processor.inputLevelDb.load(), -100.0f);
    EXPECT_FLOAT_EQ (processor.outputLevelDb.load(), -100.0f);
    EXPECT_DOUBLE_EQ (processor.hostBpm, 80.0);
    EXPECT_EQ (processor.dryBuffer.getNumChannels(), 0);
    ASSERT_NE (processor.presetManager, nullptr);

    // The cached raw-value pointers must be the very atomics the parameter state hands out for
    // each ID, so reads through them see automation.
    EXPECT_EQ (processor.reverseMixParam, processor.valueTreeState.getRawParameterValue ("reverse mix"));
    EXPECT_EQ (processor.inputGainParam, processor.valueTreeState.getRawParameterValue ("input gain"));
    EXPECT_EQ (processor.outputGainParam, processor.valueTreeState.getRawParameterValue ("output gain"));
    EXPECT_EQ (processor.engagedParam, processor.valueTreeState.getRawParameterValue ("engaged"));
}

// rawDefault is in the parameter's own units, and normalisedDefault is the same value mapped into
// 0..1 by a linear range (skew 1). For example, input gain 0 dB on -12..12 gives (0 - -12) / 24 =
// 0.5.
struct ParameterCase
{
    const char* id;
    const char* name;
    float rawDefault;
    float normalisedDefault;
    float start, end, interval;
};

TEST (Processor, ParametersInHostOrderWithDefaultsAndSteps)
{
    const ParameterCase cases[] = {
        { "reverse mix", "Reverse", 0.0f, 0.0f, 0.0f, 1.0f, 0.001f },
        { "input gain", "Input Level", 0.0f, 0.5f, -12.0f, 12.0f, 0.1f },
        { "output gain", "Output Level", 0.0f, 0.5f, -20.0f, 20.0f, 0.1f },
        { "engaged", "Engage", 1.0f, 1.0f, 0.0f, 1.0f, 1.0f },
    };

    EqAudioProcessor processor;
    const auto& params = processor.getParameters();
    // The table's order is the host order, so params[i] must match cases[i].
    ASSERT_EQ (params.size(), 4);

    for (int i = 0; i < 4; ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.id);
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (params[i]);
        ASSERT_NE (p, nullptr);
        EXPECT_EQ (p->getParameterID(), c.id);
        // 100 is a maximum length long enough that no name is cut short.
        EXPECT_EQ (p->getName (100), c.name);
        EXPECT_EQ (p->getVersionHint(), 0);
        EXPECT_FLOAT_EQ (p->getValue(), c.normalisedDefault);
        EXPECT_FLOAT_EQ (p->getDefaultValue(), c.normalisedDefault);
        EXPECT_FLOAT_EQ (processor.valueTreeState.getRawParameterValue (c.id)->load(), c.rawDefault);
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_FALSE (p->isMetaParameter());
        EXPECT_EQ (p->getLabel(), "");
        const auto& range = p->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, c.start);
        EXPECT_FLOAT_EQ (range.end, c.end);
        EXPECT_FLOAT_EQ (range.interval, c.interval);
        EXPECT_FLOAT_EQ (range.skew, 1.0f);
    }
}

TEST (Processor, FloatValuesSnapToTheirSteps)
{
    EqAudioProcessor processor;
    struct SnapCase
    {
        const char* id;
        float requested;
        float snapped;
    };
    // Each request goes in through its normalised value and must come back on the nearest step:
    // 0.12345 on 0.001 steps gives 0.123, 0.9997 rounds up to 1.0, and -11.96 on 0.1 steps lands
    // on the -12 end.
    const SnapCase cases[] = {
        { "reverse mix", 0.12345f, 0.123f },
        { "reverse mix", 0.99970f, 1.0f },
        { "input gain", 3.14f, 3.1f },
        { "input gain", -11.96f, -12.0f },
        { "output gain", 7.77f, 7.8f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.requested));
        auto* p = processor.valueTreeState.getParameter (c.id);
        p->setValueNotifyingHost (p->convertTo0to1 (c.requested));
        // The 1e-5 tolerance absorbs float error from the normalise and denormalise round trip.
        EXPECT_NEAR (processor.valueTreeState.getRawParameterValue (c.id)->load(), c.snapped, 1.0e-5f);
    }
}

TEST (Processor, AcceptsOnlyMonoAndStereoPairsThatDoNotFoldDown)
{
    struct LayoutCase
    {
        const char* name;
        EqAudioProcessor::BusesLayout layout;
        bool accepted;
    };
    // Two discrete channels have the same count as stereo but are refused, so the check is on the
    // channel set itself, not on the number of channels.
    const auto discreteTwo = Set::discreteChannels (2);
    // The last case shows that only the first bus on each side is judged: a 5.1 second input bus
    // still passes.
    const LayoutCase cases[] = {
        { "mono to mono", makeLayout ({ Set::mono() }, { Set::mono() }), true },
        { "mono to stereo", makeLayout ({ Set::mono() }, { Set::stereo() }), true },
        { "stereo to stereo", makeLayout ({ Set::stereo() }, { Set::stereo() }), true },
        { "stereo to mono", makeLayout ({ Set::stereo() }, { Set::mono() }), false },
        { "disabled input", makeLayout ({ Set::disabled() }, { Set::stereo() }), false },
        { "disabled output", makeLayout ({ Set::stereo() }, { Set::disabled() }), false },
        { "no input bus", makeLayout ({}, { Set::stereo() }), false },
        { "no output bus", makeLayout ({ Set::stereo() }, {}), false },
        { "LCR output", makeLayout ({ Set::stereo() }, { Set::createLCR() }), false },
        { "quad input", makeLayout ({ Set::quadraphonic() }, { Set::stereo() }), false },
        { "5.1 both", makeLayout ({ Set::create5point1() }, { Set::create5point1() }), false },
        { "two discrete channels", makeLayout ({ discreteTwo }, { discreteTwo }), false },
        { "one discrete channel", makeLayout ({ Set::discreteChannels (1) }, { Set::mono() }), false },
        { "second bus ignored", makeLayout ({ Set::stereo(), Set::create5point1() }, { Set::stereo() }), true },
    };

    EqAudioProcessor processor;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (processor.isBusesLayoutSupported (c.layout), c.accepted);
    }
}

TEST (Processor, RefusedLayoutChangesNothing)
{
    EqAudioProcessor processor;
    // A refused layout must leave the default stereo-in, stereo-out layout untouched. An accepted
    // mono-to-stereo layout afterwards drops the input to one channel.
    const auto before = processor.getBusesLayout();
    EXPECT_FALSE (processor.setBusesLayout (makeLayout ({ Set::stereo() }, { Set::mono() })));
    EXPECT_FALSE (processor.setBusesLayout (makeLayout ({ Set::create5point1() }, { Set::create5point1() })));
    EXPECT_TRUE (processor.getBusesLayout() == before);
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);

    EXPECT_TRUE (processor.setBusesLayout (makeLayout ({ Set::mono() }, { Set::stereo() })));
    EXPECT_EQ (processor.getTotalNumInputChannels(), 1);
}

TEST (Processor, BusesAreNamedInputAndOutput)
{
    EqAudioProcessor processor;
    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_TRUE (processor.getBus (true, 0)->getDefaultLayout() == Set::stereo());
    // The bus set is fixed at one input and one output, and the host can neither add nor remove
    // buses.
    EXPECT_FALSE (processor.canAddBus (true));
    EXPECT_FALSE (processor.canRemoveBus (false));
}
