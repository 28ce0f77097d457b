/*
 * Exercises the processor's audio path: dry buffer sizing and ramp lengths at prepare, the host
 * tempo across prepare and empty blocks, the engage crossfade and host bypass, the gain ramps and
 * mix, non-finite input, block sizes, extra channels and mono or stereo layouts. Most tests
 * prepare an instance from Settings (reverse mix, input gain in dB, output gain in dB, engaged)
 * and run noise through processed or processInBlocks. They then compare with sameSamples for bit
 * equality or with maxAbsDifference for an audible difference. Ramp tests check each sample
 * against the exact linear line within rampTolerance.
 */
#include "AudioPathFixture.h"

using namespace AudioPathTesting;

namespace
{
// The fixture's sample rate as a sample count, so oneSecond * n is n seconds of audio.
constexpr int oneSecond = static_cast<int> (sampleRate);
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();
constexpr float rampTolerance = 2.0e-4f; // a smoother's sum of steps against the exact line
} // namespace

TEST (AudioPathPrepare, SizesTheDryBufferAndStartsWithoutRamps)
{
    struct Case
    {
        int blockSize;
        int expectedDrySamples;
    };
    // A block size of 0 still gets a one-sample dry buffer; every other size gets exactly its own
    // length.
    for (const auto& c : { Case { 512, 512 }, Case { 1, 1 }, Case { 0, 1 }, Case { 4096, 4096 } })
    {
        SCOPED_TRACE (c.blockSize);
        auto processor = makePrepared ({ 0.3f, -6.0f, 12.0f, false }, Layout::stereoToStereo, c.blockSize);
        EXPECT_EQ (processor->dryBuffer.getNumChannels(), 2);
        EXPECT_EQ (processor->dryBuffer.getNumSamples(), c.expectedDrySamples);
        EXPECT_FALSE (processor->inputGainSmoothed.isSmoothing());
        EXPECT_FALSE (processor->outputGainSmoothed.isSmoothing());
        EXPECT_FALSE (processor->engagedSmoothed.isSmoothing());
        // Prepare jumps straight to the targets: -6 dB is 0.5011872, +12 dB is 3.9810717, and "not
        // engaged" is 0.
        EXPECT_NEAR (processor->inputGainSmoothed.getCurrentValue(), 0.5011872f, 1.0e-6f);
        EXPECT_NEAR (processor->outputGainSmoothed.getCurrentValue(), 3.9810717f, 1.0e-6f);
        EXPECT_FLOAT_EQ (processor->engagedSmoothed.getCurrentValue(), 0.0f);
        EXPECT_EQ (processor->getLatencySamples(), 0);
    }
}

TEST (AudioPathPrepare, RampsHoldTheirLengthWhateverRateTheHostReports)
{
    // A rate that is not a number counts as 48 kHz, as in the engine; one whose ramp lengths
    // would not fit a sample count is brought to one that does. Either way the output stays finite.
    struct Case
    {
        const char* name;
        double rate;
        int gainRampSamples; // 0: no ramp
    };
    // At 44.1 kHz the 0.2 s gain ramp is 8820 samples; a terahertz would need 2e11, more than an
    // int holds, and gets 200000000 instead; a rate of zero or below gives no ramp at all.
    const Case cases[] = {
        { "NaN", std::numeric_limits<double>::quiet_NaN(), gainRampSamples },
        { "+infinity", std::numeric_limits<double>::infinity(), gainRampSamples },
        { "-infinity", -std::numeric_limits<double>::infinity(), gainRampSamples },
        { "44.1 kHz", 44100.0, 8820 },
        { "a terahertz", 1.0e12, 200000000 },
        { "0", 0.0, 0 },
        { "far below 0", -1.0e300, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto processor = std::make_unique<EqAudioProcessor>();
        processor->prepareToPlay (c.rate, preparedBlockSize);

        auto& ramp = processor->inputGainSmoothed;
        ramp.setTargetValue (2.0f);
        if (c.gainRampSamples > 0)
        {
            // Skipping one sample short must leave the ramp running and one more must end it,
            // which pins the ramp to exactly gainRampSamples.
            ramp.skip (c.gainRampSamples - 1);
            EXPECT_TRUE (ramp.isSmoothing());
            ramp.skip (1);
        }
        EXPECT_FALSE (ramp.isSmoothing());
        // Exact equality: a finished ramp sits on its target, not merely near it.
        EXPECT_EQ (ramp.getCurrentValue(), 2.0f);

        // A non-zero mix brings the engine into the block, so the finiteness check covers the
        // tempo-driven path at the odd rate too.
        setParameter (*processor, ParamIDs::reverseMix, 0.8f);
        auto block = noise (2, preparedBlockSize);
        juce::MidiBuffer midi;
        processor->processBlock (block, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < preparedBlockSize; ++i)
                ASSERT_TRUE (std::isfinite (block.getSample (ch, i))) << ch << ", " << i;
    }
}

TEST_F (PreparedProcessor, PreparingAgainForgetsTheHostTempo)
{
    FakePlayHead playHead;
    playHead.bpm = 133.0;
    processor.setPlayHead (&playHead);
    auto block = noise (2, preparedBlockSize);
    processor.processBlock (block, midi);
    ASSERT_DOUBLE_EQ (processor.hostBpm, 133.0);

    // Preparing again drops the 133 BPM the block took and returns hostBpm to the 80 BPM start
    // value.
    processor.prepareToPlay (sampleRate, preparedBlockSize);
    EXPECT_DOUBLE_EQ (processor.hostBpm, 80.0);
    processor.setPlayHead (nullptr);
}

TEST_F (PreparedProcessor, EmptyBlocksTouchNothing)
{
    setParameter (processor, ParamIDs::inputGain, -12.0f);
    auto loud = sine (2, preparedBlockSize);
    // The first real block starts the -12 dB input ramp, which is still running when its state is
    // captured.
    processor.processBlock (loud, midi);
    const auto inputDb = processor.inputLevelDb.load();
    const auto outputDb = processor.outputLevelDb.load();
    const auto gain = processor.inputGainSmoothed.getCurrentValue();
    // The ramp must be in flight so that an unchanged current value shows the empty blocks did not
    // advance it.
    ASSERT_TRUE (processor.inputGainSmoothed.isSmoothing());

    FakePlayHead playHead;
    playHead.bpm = 150.0;
    processor.setPlayHead (&playHead);
    setParameter (processor, ParamIDs::inputGain, 12.0f);

    juce::AudioBuffer<float> noSamples (2, 0);
    juce::AudioBuffer<float> noChannels (0, 64);
    // One block has channels but no samples, the other samples but no channels; both entry points
    // are covered.
    processor.processBlock (noSamples, midi);
    processor.processBlockBypassed (noChannels, midi);

    EXPECT_FLOAT_EQ (processor.inputLevelDb.load(), inputDb);
    EXPECT_FLOAT_EQ (processor.outputLevelDb.load(), outputDb);
    EXPECT_FLOAT_EQ (processor.inputGainSmoothed.getCurrentValue(), gain);
    // The target is still -12 dB: the +12 dB change is not read by an empty block, and neither is
    // the 150 BPM play head.
    EXPECT_FLOAT_EQ (processor.inputGainSmoothed.getTargetValue(), juce::Decibels::decibelsToGain (-12.0f));
    EXPECT_DOUBLE_EQ (processor.hostBpm, 80.0);
    processor.setPlayHead (nullptr);
}

// Without prepareToPlay a block comes back bit for bit even with a +12 dB output gain; the input
// meter stays at its -100 dB floor and the play head's tempo is not read.
TEST (AudioPathUnprepared, ABlockBeforePreparingComesBackUnchanged)
{
    EqAudioProcessor processor;
    setParameter (processor, ParamIDs::outputGain, 12.0f);
    FakePlayHead playHead;
    playHead.bpm = 150.0;
    processor.setPlayHead (&playHead);

    const auto input = noise (2, 300);
    const auto output = processed (processor, input, 300);
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_TRUE (sameSamples (output.getReadPointer (ch), input.getReadPointer (ch), 300));
    EXPECT_FLOAT_EQ (processor.inputLevelDb.load(), -100.0f);
    EXPECT_DOUBLE_EQ (processor.hostBpm, 80.0);
}

//==============================================================================
// Engage and host bypass

TEST (AudioPathEngage, DisengagedOrBypassedOutputIsTheDryInputWhateverTheSettings)
{
    struct Case
    {
        const char* name;
        Settings settings;
        bool hostBypass;
        // Frames at the start where the fade from the engaged state is still allowed to differ
        // from the input.
        int settleSamples; // the engage crossfade still running at the start
    };
    // Disengaged cases are dry from the first sample whatever their gains; host bypass of an
    // engaged instance must fade out first, over engageRampSamples.
    const Case cases[] = {
        { "EngagedOff", { 1.0f, 12.0f, 20.0f, false }, false, 0 },
        { "EngagedOffSilentGains", { 0.5f, -12.0f, -20.0f, false }, false, 0 },
        { "HostBypass", { 1.0f, 12.0f, 20.0f, true }, true, engageRampSamples },
        { "HostBypassAndEngagedOff", { 0.7f, -3.0f, 6.0f, false }, true, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto processor = makePrepared (c.settings);
        const auto input = noise (2, 3 * oneSecond);
        // The last argument runs every block as host-bypassed.
        const auto output = processed (*processor, input, preparedBlockSize, c.hostBypass);
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_TRUE (sameSamples (output.getReadPointer (ch, c.settleSamples),
                                      input.getReadPointer (ch, c.settleSamples),
                                      input.getNumSamples() - c.settleSamples));
    }
}

// Switching the effect out fades to the untouched input in 15 ms while the engine keeps
// recording; switching back in fades to exactly what an instance never switched out plays.
TEST (AudioPathEngage, CrossfadesInFifteenMillisecondsWithTheEngineStillRunning)
{
    enum class Switch
    {
        hostBypass,
        engagedParameter
    };
    for (const auto how : { Switch::hostBypass, Switch::engagedParameter })
    {
        SCOPED_TRACE (how == Switch::hostBypass ? "host bypass" : "engaged parameter");
        const Settings settings { 1.0f, 0.0f, 0.0f, true };
        // The reference is never switched, so its output is the wet signal that the switched
        // instance fades from and back to.
        auto reference = makePrepared (settings);
        auto switched = makePrepared (settings);

        const auto input = noise (2, 4 * oneSecond);
        const auto expected = processed (*reference, input);

        // Two seconds engaged, one second switched out, one second engaged again.
        juce::AudioBuffer<float> audio (input);
        const auto offAt = 2 * oneSecond;
        const auto onAt = 3 * oneSecond;
        // These buffers refer to audio's storage, so processing each in place writes the spliced
        // result into audio.
        juce::AudioBuffer<float> before (audio.getArrayOfWritePointers(), 2, 0, offAt);
        juce::AudioBuffer<float> during (audio.getArrayOfWritePointers(), 2, offAt, onAt - offAt);
        juce::AudioBuffer<float> after (audio.getArrayOfWritePointers(), 2, onAt, audio.getNumSamples() - onAt);
        processInBlocks (*switched, before, preparedBlockSize);
        if (how == Switch::engagedParameter)
            setParameter (*switched, ParamIDs::engaged, 0.0f);
        processInBlocks (*switched, during, preparedBlockSize, how == Switch::hostBypass);
        if (how == Switch::engagedParameter)
            setParameter (*switched, ParamIDs::engaged, 1.0f);
        processInBlocks (*switched, after, preparedBlockSize);

        for (int ch = 0; ch < 2; ++ch)
        {
            const auto* out = audio.getReadPointer (ch);
            const auto* dry = input.getReadPointer (ch);
            const auto* effect = expected.getReadPointer (ch);

            EXPECT_TRUE (sameSamples (out, effect, offAt));

            // Out: a linear fade reaching the dry input on the 720th sample.
            for (int i = 0; i < engageRampSamples - 1; ++i)
            {
                // The effect weight falls by 1/engageRampSamples per sample, so the 720th sample
                // (i = 719) has weight 0 and is the dry input exactly.
                const auto e = 1.0f - static_cast<float> (i + 1) / engageRampSamples;
                ASSERT_NEAR (out[offAt + i], (1.0f - e) * dry[offAt + i] + e * effect[offAt + i], rampTolerance) << i;
            }
            // One sample before that it must still differ, so the fade cannot end early.
            EXPECT_NE (out[offAt + engageRampSamples - 2], dry[offAt + engageRampSamples - 2]);
            const auto dryFrom = offAt + engageRampSamples - 1;
            EXPECT_TRUE (sameSamples (out + dryFrom, dry + dryFrom, onAt - dryFrom));

            // In: the same fade back, then bit for bit the never-switched instance.
            for (int i = 0; i < engageRampSamples - 1; ++i)
            {
                // Coming back in, the effect weight rises from 1/engageRampSamples; the 720th
                // sample is fully wet.
                const auto e = static_cast<float> (i + 1) / engageRampSamples;
                ASSERT_NEAR (out[onAt + i], (1.0f - e) * dry[onAt + i] + e * effect[onAt + i], rampTolerance) << i;
            }
            // The wet signal is well audible there, and it depends on everything recorded before:
            // matching it means the engine kept recording while switched out.
            const auto effectFrom = onAt + engageRampSamples - 1;
            const auto restLength = audio.getNumSamples() - effectFrom;
            // A difference of over 0.1 guarantees that the bit match below is not a match of dry
            // against dry.
            ASSERT_GT (maxAbsDifference (effect + effectFrom, dry + effectFrom, restLength), 0.1f);
            EXPECT_TRUE (sameSamples (out + effectFrom, effect + effectFrom, restLength));
        }
    }
}

//==============================================================================
// Gains and mix

TEST (AudioPathGains, MixZeroGivesTheInputTimesBothGainsOnceSettled)
{
    struct Case
    {
        const char* name;
        Settings settings;
        // With 1.0 the macro starts at full mix, so the second second lets its glide to 0 finish
        // before the third is measured.
        float startMix; // the engine's macro glides from here to 0 during the first second
    };
    const Case cases[] = {
        { "Unity", { 0.0f, 0.0f, 0.0f, true }, 0.0f },
        { "BoostAndCut", { 0.0f, 7.5f, -13.0f, true }, 0.0f },
        { "AfterFullMix", { 0.0f, -4.0f, 3.0f, true }, 1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto processor = makePrepared (c.settings);
        setParameter (*processor, ParamIDs::reverseMix, c.startMix);
        processed (*processor, noise (2, oneSecond, 7));
        setParameter (*processor, ParamIDs::reverseMix, 0.0f);
        processed (*processor, noise (2, oneSecond, 8));

        const auto input = noise (2, oneSecond);
        const auto output = processed (*processor, input);
        // The gains are read back from the parameters in dB; the expected output is the input
        // times both factors, with no engine contribution left.
        const auto inGain = juce::Decibels::decibelsToGain (processor->inputGainParam->load());
        const auto outGain = juce::Decibels::decibelsToGain (processor->outputGainParam->load());
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < input.getNumSamples(); ++i)
                ASSERT_FLOAT_EQ (output.getSample (ch, i), input.getSample (ch, i) * inGain * outGain) << ch << ", " << i;
    }
}

// Each case sets one gain away from 0 dB on a constant 0.25 input; the output must ramp linearly
// to 0.25 times the factor.
TEST (AudioPathGains, AGainChangeIsReachedLinearlyInPointTwoSeconds)
{
    struct Case
    {
        const char* id;
        float db;
        float factor;
    };
    const Case cases[] = {
        { ParamIDs::inputGain, -12.0f, 0.25118864f },
        { ParamIDs::inputGain, 12.0f, 3.9810717f },
        { ParamIDs::outputGain, -20.0f, 0.1f },
        { ParamIDs::outputGain, 20.0f, 10.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.id) + " " + std::to_string (c.db));
        auto processor = makePrepared();
        setParameter (*processor, c.id, c.db);
        const auto output = processed (*processor, constant (2, oneSecond, 0.25f));

        // The smoother adds its step sample by sample: allow for the rounding that gathers.
        const auto tolerance = 0.25f * 5.0e-4f * std::max (1.0f, c.factor);
        for (int i = 0; i < gainRampSamples; ++i)
        {
            // At i = gainRampSamples - 1 the fraction is 1, so the expected value is 0.25 *
            // factor, for example 2.5 at +20 dB.
            const auto expected = 0.25f * (1.0f + (c.factor - 1.0f) * static_cast<float> (i + 1) / gainRampSamples);
            ASSERT_NEAR (output.getSample (0, i), expected, tolerance) << i;
        }
        // The last two ramp samples must differ, so the ramp does not reach its target a sample
        // early.
        EXPECT_NE (output.getSample (0, gainRampSamples - 2), output.getSample (0, gainRampSamples - 1));
        // From the last ramp sample on, channel 1 holds the target, which shows both channels ramp
        // together.
        for (int i = gainRampSamples - 1; i < output.getNumSamples(); ++i)
            ASSERT_NEAR (output.getSample (1, i), 0.25f * c.factor, 1.0e-6f * c.factor) << i;
    }
}

TEST (AudioPathGains, NonFiniteInputPassesWhenDisengagedAndBecomesZeroWhenEngaged)
{
    struct Case
    {
        const char* name;
        Settings settings;
        float badSample;
        bool passesThrough;
    };
    // Disengaged instances pass a non-finite sample on unchanged even at full mix; engaged ones
    // replace it with 0 and keep every other sample finite.
    const Case cases[] = {
        { "NaNDisengaged", { 0.0f, 6.0f, -6.0f, false }, notANumber, true },
        { "InfinityDisengaged", { 1.0f, 6.0f, -6.0f, false }, infinity, true },
        { "NaNEngaged", { 0.0f, 6.0f, -6.0f, true }, notANumber, false },
        { "InfinityEngaged", { 0.0f, 6.0f, -6.0f, true }, -infinity, false },
    };
    constexpr int badAt = 1000;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto processor = makePrepared (c.settings);
        // Sample 1000 lies in the second prepared-size block, and the input continues past it, so
        // later samples show whether the bad value spread.
        auto input = noise (2, 2 * preparedBlockSize + 100);
        input.setSample (0, badAt, c.badSample);
        input.setSample (1, badAt + 1, c.badSample);
        const auto output = processed (*processor, input);

        for (int ch = 0; ch < 2; ++ch)
        {
            const auto bad = badAt + ch;
            if (c.passesThrough)
            {
                EXPECT_TRUE (sameSamples (output.getReadPointer (ch), input.getReadPointer (ch), input.getNumSamples()));
            }
            else
            {
                EXPECT_EQ (output.getSample (ch, bad), 0.0f);
                for (int i = 0; i < input.getNumSamples(); ++i)
                    ASSERT_TRUE (std::isfinite (output.getSample (ch, i))) << ch << ", " << i;
            }
        }
    }
}

TEST (AudioPathGains, NonFiniteInputLeavesTheEngineFiniteAtFullMix)
{
    auto processor = makePrepared ({ 1.0f, 0.0f, 0.0f, true });
    auto input = noise (2, 3 * oneSecond);
    // Every 997th sample alternates channels and turns NaN when its index is a multiple of 3,
    // otherwise +infinity: index 0 is NaN on channel 0, 997 is infinity on channel 1, 2991 is NaN
    // on channel 1.
    for (int i = 0; i < input.getNumSamples(); i += 997)
        input.setSample (i % 2, i, i % 3 == 0 ? notANumber : infinity);
    const auto output = processed (*processor, input);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < output.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (output.getSample (ch, i))) << ch << ", " << i;
}

//==============================================================================
// Block sizes and layouts

// Long blocks go through in chunks of the prepared size; no block size may change a bit
// of the output, ramps in flight included.
TEST (AudioPathBlocks, AnyBlockSizeGivesTheSameOutputAsPreparedSizedBlocks)
{
    const Settings settings { 0.8f, 0.0f, 0.0f, true };
    // Set after prepare, so both gain ramps are still running in the first 0.2 s of every run
    // being compared.
    const auto changeSettings = [] (EqAudioProcessor& p)
    {
        setParameter (p, ParamIDs::inputGain, -7.0f);
        setParameter (p, ParamIDs::outputGain, 4.0f);
    };
    // The extra 123 samples leave a short final block for every size tried.
    const auto input = noise (2, 2 * oneSecond + 123);

    auto reference = makePrepared (settings);
    changeSettings (*reference);
    const auto expected = processed (*reference, input, preparedBlockSize);

    // Sizes above the prepared one split into chunks, and odd sizes down to 1 cut ramps and
    // segments at arbitrary frames.
    for (const int blockSize : { 4096, 8192, 1000, 513, 7, 1 })
    {
        SCOPED_TRACE (blockSize);
        auto processor = makePrepared (settings);
        changeSettings (*processor);
        const auto output = processed (*processor, input, blockSize);
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_TRUE (sameSamples (output.getReadPointer (ch), expected.getReadPointer (ch), input.getNumSamples()));
    }
}

TEST (AudioPathBlocks, ChannelsFromTheThirdOnPassUntouched)
{
    auto processor = makePrepared ({ 0.5f, 6.0f, 6.0f, true });
    const auto input = noise (3, 4 * preparedBlockSize);
    // A block of 1024 covers the channel pass-through in chunked blocks too.
    const auto output = processed (*processor, input, 1024);
    EXPECT_TRUE (sameSamples (output.getReadPointer (2), input.getReadPointer (2), input.getNumSamples()));
    // Channel 0 must differ clearly, so the identical channel 2 is not simply an inactive effect.
    EXPECT_GT (maxAbsDifference (output.getReadPointer (0), input.getReadPointer (0), input.getNumSamples()), 0.1f);
}

// Which input channel each output channel carries: a mono input feeds both sides of a
// stereo output (whatever the host left in channel 1), a stereo input keeps its sides apart.
TEST (AudioPathLayouts, EachOutputChannelCarriesItsInput)
{
    struct Case
    {
        const char* name;
        Layout layout;
        Settings settings;
        // The input channel that output channel 1 must carry; -1 for mono to mono, where the
        // output has no channel 1 to compare.
        int sourceOfChannelOne;
        float factor; // output over its source input
    };
    // Mix-zero cases need no settling: prepare starts every ramp at its target, so -6 dB output
    // applies from the first sample.
    const auto minusSixDb = juce::Decibels::decibelsToGain (-6.0f);
    const Case cases[] = {
        { "MonoToMonoDisengaged", Layout::monoToMono, { 1.0f, 6.0f, 6.0f, false }, -1, 1.0f },
        { "MonoToMonoMixZero", Layout::monoToMono, { 0.0f, 0.0f, -6.0f, true }, -1, minusSixDb },
        { "MonoToStereoDisengaged", Layout::monoToStereo, { 1.0f, 6.0f, 6.0f, false }, 0, 1.0f },
        { "MonoToStereoMixZero", Layout::monoToStereo, { 0.0f, 0.0f, -6.0f, true }, 0, minusSixDb },
        { "StereoToStereoDisengaged", Layout::stereoToStereo, { 1.0f, 6.0f, 6.0f, false }, 1, 1.0f },
        { "StereoToStereoMixZero", Layout::stereoToStereo, { 0.0f, 0.0f, -6.0f, true }, 1, minusSixDb },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto processor = makePrepared (c.settings, c.layout);
        const auto input = noise (bufferChannels (c.layout), oneSecond);
        const auto output = processed (*processor, input);
        for (int ch = 0; ch < output.getNumChannels(); ++ch)
        {
            // Output channel 0 always carries input channel 0; a mono-to-stereo output takes its
            // channel 1 from input 0 as well.
            const auto source = ch == 0 ? 0 : c.sourceOfChannelOne;
            for (int i = 0; i < input.getNumSamples(); ++i)
                ASSERT_FLOAT_EQ (output.getSample (ch, i), input.getSample (source, i) * c.factor) << ch << ", " << i;
        }
    }
}

TEST (AudioPathLayouts, AMonoInputComesOutInStereoFromTheEngine)
{
    auto processor = makePrepared ({ 1.0f, 0.0f, 0.0f, true }, Layout::monoToStereo);
    auto input = noise (2, 3 * oneSecond);
    // Channel 1 is cleared so that any difference between the output sides comes from the engine,
    // not from the input.
    input.clear (1, 0, input.getNumSamples());
    const auto output = processed (*processor, input);
    EXPECT_GT (maxAbsDifference (output.getReadPointer (0), output.getReadPointer (1), output.getNumSamples()), 0.01f);
}

// The engine hears a mono input on both sides, and a mono output carries the mean of its
// two outputs: the same as a stereo instance fed the signal on both channels, averaged.
TEST (AudioPathLayouts, MonoOutputIsTheMeanOfTheEnginesTwoSides)
{
    const Settings settings { 1.0f, 3.0f, -2.0f, true };
    auto mono = makePrepared (settings, Layout::monoToMono);
    auto stereo = makePrepared (settings, Layout::stereoToStereo);

    const auto signal = noise (1, 3 * oneSecond);
    juce::AudioBuffer<float> both (2, signal.getNumSamples());
    both.copyFrom (0, 0, signal, 0, 0, signal.getNumSamples());
    both.copyFrom (1, 0, signal, 0, 0, signal.getNumSamples());

    // Agreement is checked to 1e-5 rather than bit for bit, since averaging two sides in another
    // order may round differently.
    const auto monoOut = processed (*mono, signal);
    const auto stereoOut = processed (*stereo, both);
    for (int i = 0; i < signal.getNumSamples(); ++i)
    {
        const auto mean = 0.5f * (stereoOut.getSample (0, i) + stereoOut.getSample (1, i));
        ASSERT_NEAR (monoOut.getSample (0, i), mean, 1.0e-5f) << i;
    }
}
