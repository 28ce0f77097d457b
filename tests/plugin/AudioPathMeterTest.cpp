/*
 * Tests the processor's input and output level meters, read from inputLevelDb and outputLevelDb
 * after each processBlock. The parameterised cases show that one block reads as channel 0's RMS in
 * decibels, with -100 dB as the floor for silence, a zero channel 0 or a NaN. The ballistics tests
 * show that a rise appears in the same block, while a fall starts one block late and moves
 * linearly in dB over meterFallSamples (24000), re-aiming from the shown value when the reading
 * drops further. The output meter reads the block after gain and the engage crossfade, and
 * preparing again resets both meters.
 */
#include "AudioPathFixture.h"

using namespace AudioPathTesting;

namespace
{
// Tolerance in dB, tight enough that the single-block cases must match to three decimals.
constexpr float dbTolerance = 1.0e-3f;

struct ReadingCase
{
    const char* name;
    // A factory rather than a buffer, so each test builds its own fresh block.
    juce::AudioBuffer<float> (*makeBlock)();
    float expectedDb;
};

// A full-scale sine has RMS 1/sqrt 2, hence fullScaleSineDb; the 0.5 DC block reads 20 log10 0.5 =
// -6.0206 dB.
juce::AudioBuffer<float> silentBlock() { return constant (2, preparedBlockSize, 0.0f); }
juce::AudioBuffer<float> sineBlock() { return sine (2, preparedBlockSize); }
juce::AudioBuffer<float> halfScaleDcBlock() { return constant (2, preparedBlockSize, 0.5f); }

juce::AudioBuffer<float> clearedBlock()
{
    auto block = sine (2, preparedBlockSize);
    // clear() zeroes the samples and also marks the buffer as cleared, so this case checks a
    // flagged-clear buffer reads the same as plain zeros.
    block.clear();
    return block;
}

juce::AudioBuffer<float> signalOnlyOnChannelOne()
{
    auto block = sine (2, preparedBlockSize);
    // Channel 0 is silent while channel 1 carries the sine, and the expected -100 dB shows only
    // channel 0 is measured.
    block.clear (0, 0, preparedBlockSize);
    return block;
}

juce::AudioBuffer<float> nanInChannelZero()
{
    auto block = sine (2, preparedBlockSize);
    // A single NaN at sample 100 is expected to drop the reading to the -100 dB floor rather than
    // pass the NaN on.
    block.setSample (0, 100, std::numeric_limits<float>::quiet_NaN());
    return block;
}

// Lets googletest print a failing case by its name instead of its raw bytes.
void PrintTo (const ReadingCase& c, std::ostream* os) { *os << c.name; }

class MeterReading : public PreparedProcessor, public ::testing::WithParamInterface<ReadingCase>
{
};
} // namespace

TEST_P (MeterReading, ReadsChannelZerosRmsInDecibels)
{
    auto block = GetParam().makeBlock();
    processor.processBlock (block, midi);
    EXPECT_NEAR (processor.inputLevelDb.load(), GetParam().expectedDb, dbTolerance);
}

INSTANTIATE_TEST_SUITE_P (AudioPath, MeterReading,
                          ::testing::Values (ReadingCase { "Silence", silentBlock, -100.0f },
                                             ReadingCase { "FlaggedClear", clearedBlock, -100.0f },
                                             ReadingCase { "FullScaleSine", sineBlock, fullScaleSineDb },
                                             ReadingCase { "HalfScaleDc", halfScaleDcBlock, -6.0206f },
                                             ReadingCase { "OnlyChannelOneCarriesSignal", signalOnlyOnChannelOne, -100.0f },
                                             ReadingCase { "NaNInChannelZero", nanInChannelZero, -100.0f }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_F (PreparedProcessor, MetersFallLinearlyOverHalfASecondAndRiseAtOnce)
{
    auto loud = sine (2, preparedBlockSize);
    processor.processBlock (loud, midi);
    const auto start = processor.inputLevelDb.load();
    ASSERT_NEAR (start, fullScaleSineDb, dbTolerance);

    // The block where the drop is first seen still shows the old level.
    auto quiet = constant (2, preparedBlockSize, 0.0f);
    processor.processBlock (quiet, midi);
    EXPECT_FLOAT_EQ (processor.inputLevelDb.load(), start);
    EXPECT_FLOAT_EQ (processor.outputLevelDb.load(), start);

    // Runs for blocks 1 to 47 (47 x 512 = 24064 < 24512); block 1 expects progress 512/24000 =
    // 0.0213, about -5.08 dB, and block 47 clamps progress to 1, giving -100.
    for (int block = 1; block * preparedBlockSize < meterFallSamples + preparedBlockSize; ++block)
    {
        quiet.clear();
        processor.processBlock (quiet, midi);
        const auto progress = std::min (1.0f, static_cast<float> (block * preparedBlockSize) / meterFallSamples);
        const auto expected = start + (-100.0f - start) * progress;
        EXPECT_NEAR (processor.inputLevelDb.load(), expected, dbTolerance) << "block " << block;
        EXPECT_NEAR (processor.outputLevelDb.load(), expected, dbTolerance) << "block " << block;
    }
    EXPECT_FLOAT_EQ (processor.inputLevelDb.load(), -100.0f);

    // Halfway down again, then loud: the rise shows in the same block.
    loud = sine (2, preparedBlockSize);
    processor.processBlock (loud, midi);
    // After the loud block, one quiet block holds the level and 23 more fall 23 x 512/24000 of the
    // way, to about -50.6 dB, below the -40 checked next.
    for (int block = 0; block < 24; ++block)
    {
        quiet.clear();
        processor.processBlock (quiet, midi);
    }
    ASSERT_LT (processor.inputLevelDb.load(), -40.0f);
    loud = sine (2, preparedBlockSize);
    // The rise is not ramped: one loud block brings the reading straight back to the sine's level.
    processor.processBlock (loud, midi);
    EXPECT_NEAR (processor.inputLevelDb.load(), fullScaleSineDb, dbTolerance);
    EXPECT_NEAR (processor.outputLevelDb.load(), fullScaleSineDb, dbTolerance);
}

TEST_F (PreparedProcessor, AFallingReadingReaimsTheRampFromTheShownValue)
{
    auto loud = sine (2, preparedBlockSize);
    processor.processBlock (loud, midi);
    const auto start = processor.inputLevelDb.load();

    // A first drop to -20 dB, then a further drop to silence one block later.
    auto tenthScale = sine (2, preparedBlockSize);
    tenthScale.applyGain (0.1f);
    // The 0.1 gain aims the meter at fullScaleSineDb - 20; this first quieter block still shows
    // start.
    processor.processBlock (tenthScale, midi);
    auto silence = constant (2, preparedBlockSize, 0.0f);
    processor.processBlock (silence, midi);

    // One block along the ramp towards -20, then the ramp starts again towards -100.
    const auto afterOneBlock = start + (fullScaleSineDb - 20.0f - start) * preparedBlockSize / meterFallSamples;
    EXPECT_NEAR (processor.inputLevelDb.load(), afterOneBlock, dbTolerance);
    processor.processBlock (silence, midi);
    const auto afterTwoBlocks = afterOneBlock + (-100.0f - afterOneBlock) * preparedBlockSize / meterFallSamples;
    EXPECT_NEAR (processor.inputLevelDb.load(), afterTwoBlocks, dbTolerance);
}

TEST (AudioPathMeters, OutputMeterReadsTheFinishedBlock)
{
    struct Case
    {
        Settings settings;
        float expectedOutputDb;
    };
    // A -20 dB output gain lowers the reading by 20 dB, and +6 dB input gain shows above full
    // scale (about +2.99 dB), so the output meter is not clipped at 0 dB.
    const Case cases[] = {
        { {}, fullScaleSineDb },
        { { 0.0f, 0.0f, -20.0f, true }, fullScaleSineDb - 20.0f },
        { { 0.0f, 6.0f, 0.0f, true }, fullScaleSineDb + 6.0f },
        { { 0.0f, 6.0f, -20.0f, false }, fullScaleSineDb }, // disengaged: the input as it came
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expectedOutputDb);
        // makePrepared applies the settings before preparing, so the gain ramps start settled and
        // one block reads the steady level.
        auto processor = makePrepared (c.settings);
        processed (*processor, sine (2, preparedBlockSize));
        EXPECT_NEAR (processor->inputLevelDb.load(), fullScaleSineDb, dbTolerance);
        // Looser than dbTolerance; the expected values add the gain in decibels to the sine's
        // level.
        EXPECT_NEAR (processor->outputLevelDb.load(), c.expectedOutputDb, 0.01f);
    }
}

TEST_F (PreparedProcessor, PreparingAgainResetsTheMeters)
{
    auto loud = sine (2, preparedBlockSize);
    processor.processBlock (loud, midi);
    ASSERT_GT (processor.outputLevelDb.load(), -10.0f);

    processor.prepareToPlay (sampleRate, preparedBlockSize);
    EXPECT_FLOAT_EQ (processor.inputLevelDb.load(), -100.0f);
    EXPECT_FLOAT_EQ (processor.outputLevelDb.load(), -100.0f);

    // The ballistics start from the floor too: a quiet block shows at once.
    auto quiet = sine (2, preparedBlockSize);
    // A gain of 0.01 is -40 dB; after the reset this block is a rise from the floor, so it shows
    // in the same block.
    quiet.applyGain (0.01f);
    processor.processBlock (quiet, midi);
    EXPECT_NEAR (processor.inputLevelDb.load(), fullScaleSineDb - 40.0f, dbTolerance);
}
